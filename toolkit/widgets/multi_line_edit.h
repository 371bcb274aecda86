// A text of a few lines that the user edits with a caret, which the arrow keys and the pointer move. It tells nobody
// of its changes: when it loses the focus it writes the typed text into its display value, where its owner reads it.
#pragma once

#include "toolkit/widgets/text_editor.h"

class CMultiLineEdit : public CTextEditor {
 public:
  static constexpr int kMaxLines = 9;

  explicit CMultiLineEdit(CView& view);

  void ApplyProperties(PropertyList properties) override;
  void SetDisplayValue(Value value) override;
  void RefreshVisualState() override;

  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

  size_t GetCaret() const { return caret_; }

 private:
  // Shows the text being typed with the caret, and lays it out for the questions below.
  void ShowEditText();
  int CountLines() const;
  void MoveVertically(KeyAction key);
  // The line that holds the caret, if the text has been laid out that far.
  std::optional<size_t> CaretLine() const;
  void PlaceCaret(SkIPoint in_text);
  bool Insert();

  std::u16string backup_text_;  // The text being typed before the last character that went in.
  size_t caret_ = 0;
};

// A text that a page shows: a value in the words of its kind, with a text colour and a background for each state. A
// click on it is told to the owner. The option rows of a drop-down list are labels too.
#pragma once

#include "toolkit/widgets/text_widget.h"

class CLabel : public CTextWidget {
 public:
  explicit CLabel(CView& view);

  void ApplyProperties(PropertyList properties) override;
  // No value keeps the text; a value without a text of its kind shows none.
  void SetDisplayValue(Value value) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;

  void OnClick(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

  const std::u16string& GetText() const { return text_; }
  uint16_t GetFixedHeight() const { return fixed_height_; }

 protected:
  // Fits the frame to the text, for the auto-size options of the text view.
  void FitToText();

 private:
  std::u16string text_;
  uint16_t fixed_height_ = 0;  // Kept while the text fits in it.
  bool text_has_background_ = false;
};

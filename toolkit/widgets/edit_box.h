// The one-line entry field of a setup question: a number of 1 to 8 bytes, signed or not, in decimal or hexadecimal; a
// string; or a password, which is never shown. The committed text stays apart from the one being typed. Keys are
// filtered by kind, '+' and '-' step a number, and Enter checks a number against the range and its step before it is
// told to the owner.
#pragma once

#include "toolkit/widgets/text_editor.h"

// Which key stepped a string that is committed now: bit 0 for '+', bit 1 for '-'. The board's code reads it through
// the setup-variable access protocol.
inline uint8_t gEditStepKey = 0;

class CEditBox : public CTextEditor {
 public:
  static constexpr char16_t kMaskChar = u'*';

  explicit CEditBox(CView& view);

  void ApplyProperties(PropertyList properties) override;
  void SetDisplayValue(Value value) override;
  void RefreshVisualState() override;

  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

  bool IsEdited() const { return edited_; }

 private:
  bool IsPassword() const { return edit_kind_ == ValueType::Password; }
  // What the text control shows for the text being typed.
  void ShowEditText();
  void CommitByLeaving();

  bool Enter();
  void CommitNumber();
  void ReportInvalidInput();
  void OfferDownToAncestors();
  bool Step(KeyAction key);
  std::optional<uint64_t> Stepped(uint64_t value, bool up) const;
  bool Erase();
  bool TypeSpace();
  bool Type(KeyAction key);
  // Runs the character past the owner, which may replace it or refuse it with 0.
  char16_t AskOwner(KeyAction key, char16_t character);
  void Append(char16_t character);

  bool auto_commit_ = false;  // The first key replaces the text, leaving the box commits, and a step commits at once.
  bool edited_ = false;       // Since the last commit or revert.
  bool typed_ = false;        // The text being typed comes from the keys, not from a value.
};

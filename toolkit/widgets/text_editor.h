// What the edit box and the multi-line edit share: the committed text and the one being typed, the limits that the
// bound range gives both, and the look of their text.
#pragma once

#include <optional>

#include "toolkit/widgets/text_widget.h"

class CTextEditor : public CTextWidget {
 public:
  explicit CTextEditor(CView& view);

  void ApplyProperties(PropertyList properties) override;
  // After SetValue, which gives the range, and before SetDisplayValue, which reads the limits.
  void SetEditKind(ValueType kind) override;
  void SetState(WidgetState state) override;

  // The committed text; none until a display value has one.
  const std::optional<std::u16string>& GetText() const { return text_; }
  // The text being typed; none while MaxLength is 0.
  const std::optional<std::u16string>& GetEditText() const { return edit_text_; }
  uint16_t GetMinLength() const { return min_length_; }
  uint16_t GetMaxLength() const { return max_length_; }
  DisplayFormat GetDisplayBase() const { return display_base_; }

 protected:
  bool IsNumber() const;
  bool IsSigned() const;
  const NumericRange* Range() const { return std::get_if<NumericRange>(&bound_value_); }
  // A bound number as the edit kind reads it: cut to its width, and extended by its sign for signed kinds.
  int64_t Limit(uint64_t bits) const;
  std::optional<std::u16string> Format(uint64_t number) const;

  // Stores the value and makes the committed text and the text being typed from it.
  void TakeDisplayValue(Value value);
  // The text being typed becomes the committed one again.
  void RevertEditText();
  // Makes the frame as large as an auto-sized text view and its insets.
  void FitFrameToText();
  // Ends the keyboard when the pointer lets go elsewhere, unless it was pressed on the keyboard itself.
  void StopKeyboardOutside() const;

  std::optional<std::u16string> text_;
  std::optional<std::u16string> edit_text_;
  uint16_t min_length_ = 0;
  uint16_t max_length_ = 0;
  DisplayFormat display_base_ = DisplayFormat::SignedDecimal;
};

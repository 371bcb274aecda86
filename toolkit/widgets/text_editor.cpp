#include "toolkit/widgets/text_editor.h"

#include <utility>

#include "toolkit/core/view.h"
#include "toolkit/host.h"
#include "toolkit/widgets/redirect_panel.h"

namespace {

bool IsKnownBase(DisplayFormat base) {
  return base == DisplayFormat::SignedDecimal || base == DisplayFormat::UnsignedDecimal ||
         base == DisplayFormat::Hexadecimal;
}

uint16_t Digits(uint64_t number, DisplayFormat base, ValueType kind) {
  return static_cast<uint16_t>(CountValueDigits(NumberValue(number), base, kind));
}

}  // namespace

CTextEditor::CTextEditor(CView& view) : CTextWidget(view) {}

bool CTextEditor::IsNumber() const { return ReadValueInteger(NumberValue(0), edit_kind_).has_value(); }

bool CTextEditor::IsSigned() const { return edit_kind_ >= ValueType::Signed8 && edit_kind_ <= ValueType::Signed64; }

int64_t CTextEditor::Limit(uint64_t bits) const { return ReadValueInteger(NumberValue(bits), edit_kind_).value_or(0); }

std::optional<std::u16string> CTextEditor::Format(uint64_t number) const {
  return FormatValueText(NumberValue(number), edit_kind_, display_base_);
}

void CTextEditor::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  CTextControl& control = GetTextControl();
  CView& text = GetTextView();
  for (const PropertyRecord& record : properties) {
    if (record.Id() == kEditorVerticalAlignment) {
      control.vertical_align = VerticalAlignOf(record.AsByte());
      text.Invalidate();
    }
    if (record.Id() == Property::TextLeft) text.SetLeft(record.AsInt());
  }
  ApplyFont();
  if (look.text_colors.normal != 0) text.SetForegroundColor(look.text_colors.normal);
  KeepFrameBackground();
}

void CTextEditor::SetEditKind(ValueType kind) {
  CWidget::SetEditKind(kind);
  if (std::holds_alternative<std::monostate>(bound_value_)) return;
  const auto* lengths = std::get_if<LengthLimits>(&bound_value_);
  if ((kind == ValueType::Text || kind == ValueType::Password) && lengths) {
    min_length_ = static_cast<uint16_t>(std::clamp(lengths->minimum, 0, int{UINT16_MAX}));
    max_length_ = static_cast<uint16_t>(std::clamp(lengths->maximum, 0, int{UINT16_MAX}));
    return;
  }
  const NumericRange* range = Range();
  if (IsNumber() && range) {
    display_base_ = range->format;
    if (!IsKnownBase(display_base_)) return;
    min_length_ = Digits(range->minimum, display_base_, kind);
    // A negative minimum can take more characters than the maximum, and the box must have room for either.
    max_length_ = std::max(Digits(range->maximum, display_base_, kind), min_length_);
    return;
  }
  min_length_ = max_length_ = 0;
}

void CTextEditor::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshVisualState();
}

void CTextEditor::TakeDisplayValue(Value value) {
  if (!std::holds_alternative<std::monostate>(value)) text_ = FormatValueText(value, edit_kind_, display_base_);
  CWidget::SetDisplayValue(std::move(value));
  edit_text_.reset();
  if (max_length_ != 0) edit_text_.emplace();
  RevertEditText();
}

void CTextEditor::RevertEditText() {
  if (edit_text_ && text_) *edit_text_ = text_->substr(0, max_length_);
}

void CTextEditor::FitFrameToText() {
  CView& outer = *GetView();
  const CView& text = GetTextView();
  if (text.Options().auto_height) outer.SetHeight(text.GetHeight() + 2 * frame.inset_y);
  if (text.Options().auto_width) outer.SetWidth(text.GetWidth() + 2 * frame.inset_x);
}

void CTextEditor::StopKeyboardOutside() const {
  if (!CRedirectPanel::IsHeld()) StopOnScreenKeyboard();
}

#include "toolkit/widgets/label.h"

#include "toolkit/core/view.h"

namespace {

constexpr int kTextWidth = 300;
constexpr SkColor kTextColor = 0xff404040;

}  // namespace

CLabel::CLabel(CView& view) : CTextWidget(view) {
  CView& text = GetTextView();
  text.Options().auto_height = true;
  text.SetWidth(kTextWidth);
  text.SetForegroundColor(kTextColor);
}

void CLabel::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  CTextControl& control = GetTextControl();
  CView& text = GetTextView();
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case Property::TextAlignment:
        control.horizontal_align = static_cast<TextHorizontalAlign>(std::min<uint8_t>(record.AsByte(), 2));
        text.Invalidate();
        break;
      case Property::VerticalTextAlignment:
        control.vertical_align = VerticalAlignOf(record.AsByte());
        text.Invalidate();
        break;
      case Property::FixedHeight: fixed_height_ = record.AsIndex(); break;
      default: break;
    }
  }
  ApplyFont();
  text_has_background_ = look.background_colors.normal != 0;
  if (text_has_background_) text.SetBackgroundColor(look.background_colors.normal);
  KeepFrameBackground();
  text.Options().auto_height = view->Options().auto_height;
  text.Options().auto_width = view->Options().auto_width;
  if (!text.Options().auto_height) fixed_height_ = static_cast<uint16_t>(view->GetHeight());
}

void CLabel::SetDisplayValue(Value value) {
  const Ref view = GetView();
  const bool given = !std::holds_alternative<std::monostate>(value);
  CWidget::SetDisplayValue(value);
  if (given) {
    // A value that has no text of this kind must not leave the old one on the screen.
    std::u16string formatted = FormatValueText(value, edit_kind_, DisplayFormat::SignedDecimal).value_or(u"");
    // The text shown already keeps its place and its picture.
    if (!formatted.empty() && formatted == text_) return;
    text_ = std::move(formatted);
    CView& text = GetTextView();
    if (!text_.empty() && fixed_height_ != 0) {
      if (!text.Options().auto_height) text.SetHeight(fixed_height_);
      view->SetHeight(fixed_height_);
    }
    GetTextControl().SetText(text_);
  }
  FitToText();
}

void CLabel::FitToText() {
  CView& outer = *GetView();
  const CView& text = GetTextView();
  const bool empty = text_.empty();
  // A new text of the old size leaves the frame, its picture and the layout around it as they are.
  if (text.Options().auto_height) {
    const int height = text.GetHeight() > fixed_height_ ? text.GetHeight() + 2 * frame.inset_y : fixed_height_;
    if (const int wanted = empty ? 0 : height; wanted != outer.GetHeight()) outer.SetHeight(wanted);
  }
  if (text.Options().auto_width) {
    if (const int wanted = empty ? 0 : text.GetWidth() + 2 * frame.inset_x; wanted != outer.GetWidth()) {
      outer.SetWidth(wanted);
    }
  }
}

void CLabel::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  RefreshVisualState();
}

void CLabel::RefreshVisualState() {
  ShowStateColors(true);
  // A text with a background of its own covers the frame's, which must still show hover and focus.
  CView& text = GetTextView();
  const SkColor shown = GetView()->GetBackgroundColor();
  if (text_has_background_ && text.GetBackgroundColor() != shown) text.SetBackgroundColor(shown);
}

void CLabel::OnClick(const PointerEvent&) {
  if (IsDisabledOrHidden()) return;
  const Ref view = GetView();
  RefreshVisualState();
  SendEvent(WidgetEventType::LabelClicked);
}

void CLabel::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CLabel::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  RefreshVisualState();
}

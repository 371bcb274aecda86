#include "toolkit/widgets/text_widget.h"

#include "toolkit/core/screen_scale.h"
#include "toolkit/core/view.h"

namespace {

constexpr float kDesignTextSize = 20;

}  // namespace

TextVerticalAlign VerticalAlignOf(uint8_t property) {
  switch (property) {
    case 1: return TextVerticalAlign::Lowered;
    case 2: return TextVerticalAlign::Bottom;
    default: return TextVerticalAlign::Top;
  }
}

CTextWidget::CTextWidget(CView& view) : CWidget(view), text_control_(&AddControl<CTextControl>(GetClientView())) {
  text_control_->font_size = static_cast<int>(kDesignTextSize * gVerticalScale);
  text_control_->vertical_align = TextVerticalAlign::Top;
}

void CTextWidget::OnPointerEnter(const PointerEvent& event) {
  if (IsDisabledOrHidden() || IsHovered()) return;
  const Ref view = GetView();
  CWidget::OnPointerEnter(event);
  RefreshVisualState();
}

void CTextWidget::OnPointerLeave(const PointerEvent& event) {
  if (IsDisabledOrHidden()) return;
  const Ref view = GetView();
  CWidget::OnPointerLeave(event);
  RefreshVisualState();
}

void CTextWidget::OnWidthChanged() {
  CWidget::OnWidthChanged();
  CView& text = GetTextView();
  if (!text.Options().auto_width) text.SetWidth(GetClientView().GetWidth());
}

void CTextWidget::OnHeightChanged() {
  CWidget::OnHeightChanged();
  CView& text = GetTextView();
  if (!text.Options().auto_height) text.SetHeight(GetClientView().GetHeight());
}

void CTextWidget::ApplyFont() {
  if (look.font_size != 0) text_control_->font_size = static_cast<int>(look.font_size);
  if (look.font_name) text_control_->font_id = look.font_name;
  GetTextView().Invalidate();
}

void CTextWidget::KeepFrameBackground() {
  if (look.background_colors.normal == 0) look.background_colors.normal = GetView()->GetBackgroundColor();
}

SkColor CTextWidget::Choose(const PerState<SkColor>& colors, WidgetState state, bool hover, bool focus,
                            bool with_hover) {
  if (state == WidgetState::Disabled) return colors.disabled;
  if (with_hover && hover) return focus ? colors.hover_focused : colors.hover;
  return focus ? colors.focused : colors.normal;
}

void CTextWidget::ShowStateColors(bool with_hover) {
  CView& frame = *GetView();
  CView& text = GetTextView();
  const WidgetState state = GetState();
  const bool hover = with_hover && IsHovered();
  const SkColor text_color = Choose(look.text_colors, state, hover, IsFocused(), with_hover);
  if (text_color != 0 && text_color != text.GetForegroundColor()) text.SetForegroundColor(text_color);

  const SkColor background = Choose(look.background_colors, state, hover, IsFocused(), with_hover);
  const bool is_normal = state != WidgetState::Disabled && !hover && !IsFocused();
  if (background != frame.GetBackgroundColor() && (background != 0 || is_normal)) frame.SetBackgroundColor(background);
}

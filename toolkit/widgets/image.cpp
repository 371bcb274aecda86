#include "toolkit/widgets/image.h"

#include "toolkit/core/screen_scale.h"

namespace {

constexpr SkColor kBareHoverColor = SK_ColorWHITE;
constexpr float kTextFontSize = 9;
constexpr int kTextWidth = 50;
constexpr SkColor kTextColor = SK_ColorWHITE;
constexpr int kCentringShift = 3;  // A centred text sits this much left of the middle.

}  // namespace

CImage::CImage(CView& view)
    : CWidget(view), image_view_(CView::Create(&GetClientView())), hover_view_(CView::Create(&GetClientView())) {}

void CImage::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  has_disabled_image_ |= look.image_names.disabled || look.images.disabled.index != 0;
  has_hover_image_ |= look.image_names.hover || look.images.hover.index != 0;
  if (!has_hover_image_) hover_view_->SetAlpha(0);
  if (look.background_colors.normal != 0) image_view_->SetBackgroundColor(look.background_colors.normal);
}

void CImage::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshVisualState();
}

bool CImage::Show(CView& view, const std::optional<EFI_GUID>& name, const ImageSlot& slot) {
  if (name) {
    Show(view, *name, 0);
  } else if (slot.index != 0) {
    Show(view, slot.package, slot.index);
  }
  return name || slot.index != 0;
}

void CImage::Show(CView& view, const EFI_GUID& package, uint16_t index) {
  view.SetShowImage(true);
  view.SetBackgroundImageResource(package, index);
}

// Focus does not change the picture.
void CImage::RefreshVisualState() {
  CWidget::RefreshVisualState();
  const Ref view = GetView();
  if (GetState() == WidgetState::Disabled) {
    if (has_disabled_image_) Show(*image_view_, look.image_names.disabled, look.images.disabled);
  } else if (IsHovered()) {
    if (has_hover_image_) {
      Show(*hover_view_, look.image_names.hover, look.images.hover);
    } else if (hover_view_->GetBackgroundColor() != kBareHoverColor) {
      hover_view_->SetBackgroundColor(kBareHoverColor);
    }
    return;
  } else {
    Show(*image_view_, look.image_names.normal, look.images.normal);
  }
  // The hover picture lies over the others, and would keep the hover look after the pointer has gone.
  hover_view_->SetShowImage(false);
}

void CImage::OnPointerEnter(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal || IsHovered()) return;
  const Ref view = GetView();
  CWidget::OnPointerEnter(event);
  RefreshVisualState();
}

void CImage::OnPointerLeave(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  CWidget::OnPointerLeave(event);
  RefreshVisualState();
}

void CImage::OnWidthChanged() {
  CWidget::OnWidthChanged();
  hover_view_->SetWidth(GetClientView().GetWidth());
  image_view_->SetWidth(GetClientView().GetWidth());
}

void CImage::OnHeightChanged() {
  CWidget::OnHeightChanged();
  hover_view_->SetHeight(GetClientView().GetHeight());
  image_view_->SetHeight(GetClientView().GetHeight());
}

CLabelledImage::CLabelledImage(CView& view) : CImage(view), text_(&AddControl<CTextControl>(GetImageView())) {}

void CLabelledImage::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CImage::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::LabelledImageTextLeft) text_left = record.AsInt();
    if (record.Id() == Property::LabelledImageTextTop) text_top = record.AsInt();
  }
  CView& text = *text_->GetView();
  if (look.background_colors.normal != 0) text.SetBackgroundColor(look.background_colors.normal);
  if (look.text_colors.normal != 0) text.SetForegroundColor(look.text_colors.normal);
  const float size = look.font_size != 0 ? static_cast<float>(look.font_size) : kTextFontSize;
  text_->font_size = static_cast<int>(size * gVerticalScale);
  text_->vertical_align = TextVerticalAlign::Lowered;
  text.Invalidate();
  text.Options().auto_size = true;
  text.SetWidth(kTextWidth);
  text.SetForegroundColor(kTextColor);
}

void CLabelledImage::SetDisplayValue(Value value, bool show_text) {
  const Ref view = GetView();
  CWidget::SetDisplayValue(std::move(value));
  if (!show_text) return;
  const auto* own_text = std::get_if<std::u16string>(&display_value_);
  const std::optional<std::u16string> text =
      own_text ? *own_text : FormatValueText(display_value_, edit_kind_, DisplayFormat::SignedDecimal);
  if (!text) return;
  text_->SetText(*text);

  CView& shown = *text_->GetView();
  if (text_left == kCentred && text_top == kCentred) {
    const CView& client = GetClientView();
    shown.SetLeft((client.GetWidth() - kCentringShift) / 2 - shown.GetWidth() / 2);
    shown.SetTop(client.GetHeight() / 2 - shown.GetHeight() / 2);
  } else {
    shown.SetLeft(text_left);
    shown.SetTop(text_top);
  }
}

void CLabelledImage::SetState(WidgetState state) {
  const Ref view = GetView();
  CImage::SetState(state);
  text_->GetView()->SetVisible(state != WidgetState::Hidden);
}

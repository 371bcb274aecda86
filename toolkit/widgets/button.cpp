#include "toolkit/widgets/button.h"

#include "toolkit/core/screen_scale.h"

namespace {

constexpr float kFontSize = 20;
constexpr SkColor kTextColor = 0xff404040;
constexpr int kIconClearance = 2;  // From the frame's edge to the icon or label beside it.
constexpr int kIconGap = 5;        // From the icon to the label, or the label to the icon.
constexpr int kIconBesideExtra = 9;
constexpr int kWrappedLabelExtra = 4;
constexpr SkAlpha kFocusMarkAlpha = 0x14;  // A focus mark without the focus is a faint version of the focus look.

// Alignments arrive as the numbers 0 start, 1 centre, 2 end, 3 none.
Alignment AlignmentOf(uint8_t number) {
  return number <= static_cast<uint8_t>(Alignment::None) ? static_cast<Alignment>(number) : Alignment::None;
}

bool HasImage(const std::optional<EFI_GUID>& name, const ImageSlot& slot) { return name || slot.index != 0; }

}  // namespace

void CClickDelegate::Invoke(uint32_t value) {
  CWidget* owner = owner_;
  if (!owner) return;
  CallHeld(*owner, [&](CWidget& held) { step_(held, value); });
}

CButton::CButton(CView& view)
    : CWidget(view),
      icon_view_(CView::Create(&GetClientView())),
      label_view_(CView::Create(&GetClientView())),
      label_text_(&AddControl<CTextControl>(*label_view_)),
      label_alpha_(label_view_->GetAlpha()),
      click_(new CClickDelegate(*this, [](CWidget& owner, uint32_t) { static_cast<CButton&>(owner).FireClick(); })) {
  label_text_->font_size = static_cast<int>(kFontSize * gVerticalScale);
  label_text_->vertical_align = TextVerticalAlign::Lowered;
  CView& text = TextView();
  text.SetForegroundColor(kTextColor);
  text.Options().auto_size = true;
  text.Options().auto_height = true;
  view.Options().focusable = true;
}

bool CButton::HasIcons() const {
  const PerState<ImageSlot>& icons = look.icons;
  return icons.normal.index != 0 || icons.focused.index != 0 || icons.hover.index != 0 ||
         icons.hover_focused.index != 0 || icons.disabled.index != 0;
}

void CButton::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) ApplyOwnProperty(record);
  NoteStateImages();

  if (look.font_name) label_text_->font_id = look.font_name;
  if (look.font_size != 0) {
    label_text_->font_size = static_cast<int>(look.font_size);
    TextView().Invalidate();
  }
  // A colour that the properties leave at zero keeps what the views have.
  if (look.background_colors.normal == 0) look.background_colors.normal = view->GetBackgroundColor();
  if (text_background == 0) text_background = TextView().GetBackgroundColor();
  label_alpha_ = label_view_->GetAlpha();

  CView& text = TextView();
  text.SetHeight(view->GetHeight());
  // A label that takes its width from its text keeps that width when properties come again (a new picture for a
  // state, say): widened to the frame's edge, it would be aligned as a wider view, and a centred name would sit left
  // of the centre.
  if (!text.Options().auto_size || label_text_->GetText().empty()) text.SetWidth(view->GetWidth() - text.GetLeft());
}

void CButton::ApplyOwnProperty(const PropertyRecord& record) {
  using enum Property;
  CView& text = TextView();
  // clang-format off
  switch (record.Id()) {
    case TextAlignment: text.SetHorizontalAlignment(AlignmentOf(record.AsByte())); break;
    case VerticalTextAlignment: text.SetVerticalAlignment(AlignmentOf(record.AsByte())); break;
    case AutoHeight:  // A label of fixed width, whose height follows the text.
      text.Options().auto_size = false;
      label_view_->Options().auto_height = true;
      break;
    case AutoSize: text.Options().auto_size = record.AsFlag(); break;
    case TextLeft: text.SetLeft(record.AsInt()); break;
    case TextAutoSize: label_view_->Options().auto_size = record.AsFlag(); break;
    case IconSize:
      icon_view_->SetWidth(record.AsInt());
      icon_view_->SetHeight(record.AsInt());
      break;
    case TextWidth:
      GetView()->SetWidth(record.AsInt());
      text_width = record.AsInt();
      break;
    case IconPlacement: icon_layout = static_cast<IconLayout>(record.AsByte()); break;
    case ActivateOnFocus: activate_on_focus = record.AsFlag(); break;
    case ButtonTextBackground: text_background = record.AsColor(); break;
    case FocusedTextBackground: focused_text_background = record.AsColor(); break;
    case ButtonClickWithoutFocus: click_without_focus = record.AsFlag(); break;
    case ButtonReportPointer: report_pointer = record.AsFlag(); break;
    case ButtonWrapText:
      text.Options().auto_size = false;
      text.Options().auto_height = true;
      break;
    default: break;
  }
  // clang-format on
}

// Only ever set: a picture that a state once had is still among the widget's images.
void CButton::NoteStateImages() {
  const WidgetLook& l = look;
  has_hover_image_ |= HasImage(l.image_names.hover, l.images.hover);
  has_disabled_image_ |= HasImage(l.image_names.disabled, l.images.disabled);
  has_focused_image_ |= HasImage(l.image_names.focused, l.images.focused);
  has_hover_focused_image_ |= HasImage(l.image_names.hover_focused, l.images.hover_focused);
}

void CButton::SetHoverImage(const EFI_GUID& guid, uint16_t index) {
  CWidget::SetHoverImage(guid, index);
  has_hover_image_ |= HasImage(look.image_names.hover, look.images.hover);
}

void CButton::SetFocusedImage(const EFI_GUID& guid, uint16_t index) {
  CWidget::SetFocusedImage(guid, index);
  has_focused_image_ |= HasImage(look.image_names.focused, look.images.focused);
}

void CButton::SetLabel(std::u16string_view text) {
  const Ref view = GetView();
  CView& text_view = TextView();
  const bool fitted = label_view_->Options().auto_size;
  if (!fitted) {
    // A label of fixed size beside an icon keeps its text.
    if (!HasIconBeside()) label_text_->SetText(text);
    return;
  }
  text_view.SetWidth(text_width);
  label_text_->SetText(text);
  if (HasIconBeside() && HasIcons()) {
    view->SetWidth(icon_view_->GetWidth() + text_view.GetWidth() + kIconBesideExtra);
    PlaceIconBeside();
    return;
  }
  if (!HasIconBeside()) label_view_->SetWidth(text_view.GetWidth());
  view->SetWidth(text_view.GetWidth());
}

void CButton::SetDisplayValue(Value value) {
  const Ref view = GetView();
  CWidget::SetDisplayValue(std::move(value));
  if (std::holds_alternative<std::monostate>(display_value_)) return;
  const std::optional<std::u16string> text = FormatValueText(display_value_, edit_kind_, DisplayFormat::SignedDecimal);
  if (!text) {
    // The text of the value before would be wrong now.
    label_text_->SetText({});
    return;
  }
  SizeForValueText(*text);
}

void CButton::SizeForValueText(std::u16string_view text) {
  CView& frame = *GetView();
  CView& text_view = TextView();
  const bool fitted = label_view_->Options().auto_size;

  if (HasIconBeside()) {
    if (fitted) {
      text_view.SetWidth(text_width);
      label_text_->SetText(text);
      if (HasIcons()) frame.SetWidth(icon_view_->GetWidth() + text_view.GetWidth() + kIconBesideExtra);
    } else {
      const int width = frame.GetWidth() - icon_view_->GetWidth() - kIconGap;
      label_view_->SetWidth(width);
      text_view.SetWidth(width);
      label_text_->SetText(text);
    }
    if (HasIcons()) return PlaceIconBeside();
  } else if (icon_layout == IconLayout::IconAbove) {
    text_view.SetWidth(text_width);
    label_text_->SetText(text);
    if (!HasIcons()) return;
    CView& icon = *icon_view_;
    frame.SetWidth(text_width);
    frame.SetHeight(icon.GetHeight() + text_view.GetHeight());
    icon.SetLeft(text_width / 2 - icon.GetWidth() / 2);
    icon.SetTop(0);
    label_view_->SetBounds(0, icon.GetHeight(), text_width, text_view.GetHeight());
    text_view.SetLeft(text_width / 2 - text_view.GetWidth() / 2);
    text_view.SetTop(0);
    return;
  } else if (!fitted) {
    label_text_->SetText(text);
    if (frame.Options().auto_height && frame.GetHeight() < text_view.GetHeight()) {
      label_view_->SetHeight(text_view.GetHeight() + kWrappedLabelExtra);
      frame.SetHeight(text_view.GetHeight() + kWrappedLabelExtra);
    }
    return;
  } else {
    text_view.SetWidth(text_width);
    label_text_->SetText(text);
    label_view_->SetWidth(text_view.GetWidth());
  }
  frame.SetWidth(text_view.GetWidth());
}

void CButton::PlaceIconBeside() {
  CView& frame = *GetView();
  CView& icon = *icon_view_;
  CView& text_view = TextView();
  label_view_->SetWidth(text_view.GetWidth());
  if (icon_layout == IconLayout::IconLeft) {
    icon.SetLeft(kIconClearance);
    label_view_->SetLeft(icon.GetWidth() + kIconGap);
  } else {
    label_view_->SetLeft(kIconClearance);
    icon.SetLeft(label_view_->GetWidth() + kIconGap);
  }
  text_view.SetTop(frame.GetHeight() / 2 - text_view.GetHeight() / 2);
  if (icon.GetHeight() < frame.GetHeight()) icon.SetTop(frame.GetHeight() / 2 - icon.GetHeight() / 2);
}

void CButton::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshVisualState();
}

// What one visual state shows. A colour of zero is left alone unless the row says otherwise.
struct CButton::Surface {
  bool has_image;
  const std::optional<EFI_GUID>& name;
  const ImageSlot& image;
  SkColor background;
  bool is_normal;  // Without a picture it hides the label's, and takes its background even if that is zero.
  SkColor text_color;
  std::optional<SkColor> text_background;
  const ImageSlot& icon;
  bool restores_alpha = true;
};

void CButton::RefreshVisualState() {
  CWidget::RefreshVisualState();
  const Ref view = GetView();
  const WidgetLook& l = look;
  const auto non_zero = [](SkColor color) { return color ? std::optional(color) : std::nullopt; };

  if (GetState() == WidgetState::Disabled || greyed_look) {
    return ShowSurface({has_disabled_image_, l.image_names.disabled, l.images.disabled, l.background_colors.disabled,
                        false, l.text_colors.disabled, std::nullopt, l.icons.disabled});
  }
  if (IsHovered() && !IsFocused()) {
    return ShowSurface({has_hover_image_, l.image_names.hover, l.images.hover, l.background_colors.hover, false,
                        l.text_colors.hover, text_background, l.icons.hover});
  }
  if (IsHovered()) {
    return ShowSurface({has_hover_focused_image_, l.image_names.hover_focused, l.images.hover_focused,
                        l.background_colors.hover_focused, false, l.text_colors.hover_focused,
                        non_zero(focused_text_background), l.icons.hover_focused});
  }
  if (IsFocused() || HasFocusMark()) {
    const bool marked_only = !IsFocused();
    SkColor background = l.background_colors.focused;
    if (marked_only && background != 0) background = SkColorSetA(background, kFocusMarkAlpha);
    return ShowSurface({has_focused_image_, l.image_names.focused, l.images.focused, background, false,
                        marked_only ? l.extra_color : l.text_colors.focused, non_zero(focused_text_background),
                        l.icons.focused, !marked_only});
  }
  ShowSurface({HasImage(l.image_names.normal, l.images.normal), l.image_names.normal, l.images.normal,
               l.background_colors.normal, true, l.text_colors.normal, text_background, l.icons.normal});
}

void CButton::ShowSurface(const Surface& surface) {
  CView& frame = *GetView();
  CView& text = TextView();
  if (surface.has_image) {
    label_view_->SetShowImage(true);
    if (surface.name) {
      label_view_->SetBackgroundImageResource(*surface.name, 0);
    } else {
      label_view_->SetBackgroundImageResource(surface.image.package, surface.image.index);
    }
  } else {
    if (surface.is_normal) label_view_->SetShowImage(false);
    if ((surface.background != 0 || surface.is_normal) && frame.GetBackgroundColor() != surface.background) {
      frame.SetBackgroundColor(surface.background);
    }
  }
  if (surface.text_color != 0 && text.GetForegroundColor() != surface.text_color) {
    text.SetForegroundColor(surface.text_color);
  }
  if (surface.text_background && text.GetBackgroundColor() != *surface.text_background) {
    text.SetBackgroundColor(*surface.text_background);
  }
  if (surface.restores_alpha && label_view_->GetAlpha() != label_alpha_) label_view_->SetAlpha(label_alpha_);
  if (icon_layout != IconLayout::TextOnly && icon_layout <= IconLayout::IconAbove && surface.icon.index != 0) {
    icon_view_->SetShowImage(true);
    icon_view_->SetBackgroundImageResource(surface.icon.package, surface.icon.index);
  }
}

void CButton::Report(WidgetEventType type, uint32_t word) {
  if (IsInteractive()) SendEvent(type, NumberValue(word));
}

void CButton::FireClick() {
  const Ref view = GetView();
  if (report_pointer) Report(WidgetEventType::PointerLeft, kLeft);
  const uintptr_t user_data = GetUserData();
  const bool may_click = view->Options().focusable || click_without_focus;
  if (may_click && user_data != 0 && user_data != kNoUserData) SendEvent(WidgetEventType::Activated);
}

void CButton::Activate() {
  const Ref view = GetView();
  click_->Invoke();
  RefreshVisualState();
}

void CButton::OnClick(const PointerEvent&) {
  if (GetState() != WidgetState::Normal || activate_on_focus) return;
  Activate();
}

void CButton::OnPointerEnter(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal || IsHovered()) return;
  const Ref view = GetView();
  CWidget::OnPointerEnter(event);
  RefreshVisualState();
  Bubble(PointerAction::Enter, event);
  if (report_pointer) Report(WidgetEventType::PointerEntered, kEntered);
}

void CButton::OnPointerLeave(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  CWidget::OnPointerLeave(event);
  RefreshVisualState();
  Bubble(PointerAction::Leave, event);
  if (report_pointer) Report(WidgetEventType::PointerLeft, kLeft);
}

bool CButton::OnKey(KeyAction key) {
  if (key != KeyAction::Enter) return CWidget::OnKey(key);
  Activate();
  return true;
}

void CButton::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  if (!activate_on_focus) {
    Report(WidgetEventType::FocusGained, kGained);
  } else if (GetState() == WidgetState::Normal) {
    Activate();
  }
  RefreshVisualState();
}

void CButton::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  SetHover(false);
  if (report_pointer) Report(WidgetEventType::PointerLeft, kLeft);
  Report(WidgetEventType::FocusLost, kLost);
  RefreshVisualState();
}

void CButton::OnFocusEntryChanged() {
  CWidget::OnFocusEntryChanged();
  RefreshVisualState();
}

void CButton::OnWidthChanged() {
  CWidget::OnWidthChanged();
  label_view_->SetWidth(GetClientView().GetWidth());
}

void CButton::OnHeightChanged() {
  CWidget::OnHeightChanged();
  label_view_->SetHeight(GetClientView().GetHeight());
}

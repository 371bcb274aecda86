#include "toolkit/widgets/icon_text_button.h"

#include "platform/uefi/text_console.h"
#include "toolkit/core/screen_scale.h"

namespace {

constexpr int kTitleSize = 20;
constexpr SkColor kTitleColor = 0xff404040;
constexpr int kIconGap = 5;     // Between the icon and the title.
constexpr int kIconMargin = 2;  // From the left edge to the first of them.
constexpr int kExtraWidth = 9;  // Beyond the title and the icon.
constexpr int kIndicatorSize = 10;
constexpr int kIndicatorMargin = 5;  // From the right edge.
constexpr uint8_t kSelectedFrameAlpha = 0x14;
constexpr uint8_t kSelectedTextAlpha = 100;

std::optional<Alignment> AlignmentOf(const PropertyRecord& record) {
  if (record.AsUnsigned() > static_cast<uint32_t>(Alignment::None)) return std::nullopt;
  return static_cast<Alignment>(record.AsUnsigned());
}

}  // namespace

CIconTextButton::CIconTextButton(CView& view)
    : CWidget(view),
      icon_view_(CView::Create(&GetClientView())),
      text_view_(CView::Create(&GetClientView())),
      indicator_view_(CView::Create(&GetClientView())),
      title_(AddControl<CTextControl>(*text_view_)),
      text_view_alpha_(text_view_->GetAlpha()) {
  title_.font_size = static_cast<int>(kTitleSize * gVerticalScale);
  title_.vertical_align = TextVerticalAlign::Lowered;
  CView& title_view = *title_.GetView();
  title_view.SetForegroundColor(kTitleColor);
  title_view.Options().auto_size = true;
  title_view.Options().auto_height = true;
  view.Options().focusable = true;
}

void CIconTextButton::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  CView& title_view = *title_.GetView();
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case kTitleHorizontalAlignment:
        if (const auto alignment = AlignmentOf(record)) title_view.SetHorizontalAlignment(*alignment);
        break;
      case Property::VerticalTextAlignment:
        if (const auto alignment = AlignmentOf(record)) title_view.SetVerticalAlignment(*alignment);
        break;
      case Property::AutoHeight: title_view.Options().auto_height = record.AsFlag(); break;
      case Property::AutoSize: title_view.Options().auto_size = record.AsFlag(); break;
      case Property::TextLeft: title_view.SetLeft(record.AsInt()); break;
      case Property::TextAutoSize: text_view_->Options().auto_size = record.AsFlag(); break;
      case Property::IconSize:
        icon_view_->SetWidth(record.AsInt());
        icon_view_->SetHeight(record.AsInt());
        break;
      case Property::TextWidth:
        view->SetWidth(record.AsInt());
        title_width_ = record.AsInt();
        break;
      case Property::IconPlacement: icon_place_ = static_cast<IconPlace>(record.AsByte()); break;
      case Property::ActivateOnFocus: activate_on_focus_ = record.AsFlag(); break;
      case Property::FocusedTextBackground: focused_title_background_ = record.AsColor(); break;
      case Property::IndicatorImage: indicator_image_ = record.AsIndex(); break;
      case Property::IndicatorHotImage:
        indicator_hot_image_ = record.AsIndex();
        indicator_view_->SetWidth(kIndicatorSize);
        indicator_view_->SetHeight(kIndicatorSize);
        break;
      default: break;
    }
  }
  has_indicator_ = indicator_image_ != 0 && indicator_hot_image_ != 0;
  if (FindProperty(properties, Property::Font)) title_.font_id = look.font_name;
  if (FindProperty(properties, Property::FontSize)) title_.font_size = static_cast<int>(look.font_size);
  if (look.background_colors.normal == 0) look.background_colors.normal = view->GetBackgroundColor();
  if (title_background_ == 0) title_background_ = title_view.GetBackgroundColor();
  text_view_alpha_ = text_view_->GetAlpha();
  title_view.SetWidth(view->GetWidth());
  title_view.SetHeight(view->GetHeight());
}

void CIconTextButton::SetDisplayValue(Value value) {
  const Ref view = GetView();
  CWidget::SetDisplayValue(std::move(value));
  if (std::holds_alternative<std::monostate>(display_value_)) return;
  const auto* range = std::get_if<NumericRange>(&bound_value_);
  const auto text = FormatValueText(display_value_, edit_kind_, range ? range->format : DisplayFormat::SignedDecimal);
  // A value without a text leaves the title empty rather than showing what it showed before.
  if (!text) return title_.SetText(u"");
  LayOut(*text);
}

// The title, and with the text view fitted to it, the icon and the frame around them.
void CIconTextButton::LayOut(const std::u16string& text) {
  CView& frame = *GetView();
  CView& title_view = *title_.GetView();
  const bool fitted = text_view_->Options().auto_size;
  if (!fitted) {
    title_.SetText(text);
  } else if (HasIcons()) {
    title_view.SetWidth(title_width_);
    title_.SetText(text);
    const PerState<ImageSlot>& icons = look.icons;
    const bool has_icon =
        icons.normal.index != 0 || icons.focused.index != 0 || icons.hover.index != 0 || icons.disabled.index != 0;
    if (has_icon) {
      frame.SetWidth(title_view.GetWidth() + icon_view_->GetWidth() + kExtraWidth);
      text_view_->SetWidth(title_view.GetWidth());
      if (icon_place_ == IconPlace::Left) {
        icon_view_->SetLeft(kIconMargin);
        text_view_->SetLeft(icon_view_->GetWidth() + kIconGap);
      } else {
        text_view_->SetLeft(kIconMargin);
        icon_view_->SetLeft(text_view_->GetWidth() + kIconGap);
      }
      title_view.SetTop(frame.GetHeight() / 2 - title_view.GetHeight() / 2);
      if (icon_view_->GetHeight() < frame.GetHeight()) {
        icon_view_->SetTop(frame.GetHeight() / 2 - icon_view_->GetHeight() / 2);
      }
    } else {
      frame.SetWidth(title_view.GetWidth());
    }
  } else {
    title_view.SetWidth(title_width_);
    title_.SetText(text);
    text_view_->SetWidth(title_view.GetWidth());
    frame.SetWidth(title_view.GetWidth());
  }
  const CView& client = GetClientView();
  indicator_view_->SetLeft(client.GetWidth() - indicator_view_->GetWidth() - kIndicatorMargin);
  indicator_view_->SetTop(client.GetHeight() / 2 - indicator_view_->GetHeight() / 2);
}

void CIconTextButton::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshVisualState();
}

void CIconTextButton::RefreshVisualState() {
  const Ref view = GetView();
  const bool focused = IsFocused();
  if (GetState() == WidgetState::Disabled) {
    if (!ShowBackgroundImage(look.image_names.disabled, look.images.disabled)) {
      ShowFrameColor(look.background_colors.disabled);
    }
    text_view_->SetAlpha(text_view_alpha_);
    ShowTitleColor(look.text_colors.disabled);
    if (HasIcons()) ShowIcon(look.icons.disabled);
    return;
  }

  if (IsHovered()) {
    const auto& name = focused ? look.image_names.hover_focused : look.image_names.hover;
    const auto& image = focused ? look.images.hover_focused : look.images.hover;
    if (!ShowBackgroundImage(name, image)) {
      ShowFrameColor(focused ? look.background_colors.hover_focused : look.background_colors.hover);
    }
    text_view_->SetAlpha(text_view_alpha_);
    ShowTitleColor(focused ? look.text_colors.hover_focused : look.text_colors.hover);
    if (focused) {
      ShowTitleBackground(focused_title_background_, true);
    } else {
      ShowTitleBackground(title_background_, false);
    }
    if (HasIcons()) ShowIcon(look.icons.hover);
    if (has_indicator_) {
      indicator_view_->SetBackgroundImageResource(look.icons.hover.package,
                                                  hot_ ? indicator_hot_image_ : indicator_image_);
      indicator_view_->SetShowImage(true);
    }
    return;
  }

  if (focused || HasFocusMark()) {
    if (!ShowBackgroundImage(look.image_names.focused, look.images.focused)) {
      const SkColor color = look.background_colors.focused;
      ShowFrameColor(focused || color == 0 ? color : SkColorSetA(color, kSelectedFrameAlpha));
    }
    text_view_->SetAlpha(focused ? text_view_alpha_ : kSelectedTextAlpha);
    ShowTitleColor(look.text_colors.focused);
    ShowTitleBackground(focused_title_background_, true);
    if (HasIcons()) ShowIcon(look.icons.focused);
  } else {
    if (!ShowBackgroundImage(look.image_names.normal, look.images.normal)) {
      text_view_->SetShowImage(false);
      if (view->GetBackgroundColor() != look.background_colors.normal) {
        view->SetBackgroundColor(look.background_colors.normal);
      }
    }
    text_view_->SetAlpha(text_view_alpha_);
    ShowTitleColor(look.text_colors.normal);
    ShowTitleBackground(title_background_, false);
    if (HasIcons()) ShowIcon(look.icons.normal);
  }
  if (has_indicator_) indicator_view_->SetShowImage(false);
}

bool CIconTextButton::ShowBackgroundImage(const std::optional<EFI_GUID>& name, const ImageSlot& image) {
  if (name) {
    text_view_->SetBackgroundImageResource(*name, 0);
  } else if (image.index != 0) {
    text_view_->SetBackgroundImageResource(image.package, image.index);
  } else {
    return false;
  }
  text_view_->SetShowImage(true);
  return true;
}

void CIconTextButton::ShowIcon(const ImageSlot& icon) {
  if (icon.index == 0) return;
  icon_view_->SetBackgroundImageResource(icon.package, icon.index);
  icon_view_->SetShowImage(true);
}

void CIconTextButton::ShowFrameColor(SkColor color) {
  if (color != 0 && GetView()->GetBackgroundColor() != color) GetView()->SetBackgroundColor(color);
}

void CIconTextButton::ShowTitleColor(SkColor color) {
  CView& title_view = *title_.GetView();
  if (color != 0 && title_view.GetForegroundColor() != color) title_view.SetForegroundColor(color);
}

// The title's own background is written back even when it is 0; the focused one only when it is set.
void CIconTextButton::ShowTitleBackground(SkColor color, bool unless_zero) {
  CView& title_view = *title_.GetView();
  if ((color != 0 || !unless_zero) && title_view.GetBackgroundColor() != color) title_view.SetBackgroundColor(color);
}

bool CIconTextButton::IsInZone(const PointerEvent& event) const {
  const CView& client = GetClientView();
  const int x = event.x - client.GetLeft();
  const int y = event.y - client.GetTop();
  return x > client.GetWidth() - kZoneWidth && x <= client.GetWidth() && y > 0 && y <= client.GetHeight();
}

void CIconTextButton::SendAction(uint64_t code) {
  if (IsInteractive()) SendEvent(WidgetEventType::Activated, NumberValue(code));
}

void CIconTextButton::OnClick(const PointerEvent& event) {
  if (IsInert()) return;
  if (IsInZone(event)) SendAction(kZoneAction);
}

// The pointer driver reports every release so, and the click that may follow belongs to the zone.
void CIconTextButton::OnPointerAux(const PointerEvent& event) {
  if (IsInert()) return;
  const Ref view = GetView();
  if (!IsInZone(event)) SendAction(kBodyAction);
  RefreshVisualState();
}

void CIconTextButton::OnPointerEnter(const PointerEvent& event) {
  if (IsInert()) return;
  const Ref view = GetView();
  const CView& client = GetClientView();
  const int x = event.x - client.GetLeft();
  const int y = event.y - client.GetTop();
  const int width = client.GetWidth();
  const int middle = client.GetHeight() / 2;
  // The mark, and a little below it.
  const bool hot = x > width - kIndicatorMargin - kIndicatorSize && x <= width - kIndicatorMargin &&
                   y > middle - kIndicatorSize / 2 && y <= middle + kIndicatorSize;
  if (std::exchange(hot_, hot) == hot && IsHovered()) return;
  CWidget::OnPointerEnter(event);
  RefreshVisualState();
  Bubble(PointerAction::Enter, event);
}

void CIconTextButton::OnPointerLeave(const PointerEvent& event) {
  if (IsInert()) return;
  const Ref view = GetView();
  CWidget::OnPointerLeave(event);
  hot_ = false;
  RefreshVisualState();
  Bubble(PointerAction::Leave, event);
}

bool CIconTextButton::OnKey(KeyAction key) {
  if (key == KeyAction::Enter) return true;
  const Ref view = GetView();
  switch (GetLastKeyScan()) {
    case SCAN_F4: SendAction(kBodyAction); return true;
    case SCAN_DELETE: SendAction(kZoneAction); return true;
    default: return CWidget::OnKey(key);
  }
}

void CIconTextButton::Activate() {
  const Ref view = GetView();
  SendAction(kBodyAction);
  RefreshVisualState();
}

void CIconTextButton::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CIconTextButton::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  hot_ = false;
  RefreshVisualState();
}

void CIconTextButton::OnFocusEntryChanged() {
  CWidget::OnFocusEntryChanged();
  RefreshVisualState();
}

void CIconTextButton::OnWidthChanged() {
  CWindow::OnWidthChanged();
  text_view_->SetWidth(GetClientView().GetWidth());
}

void CIconTextButton::OnHeightChanged() {
  CWindow::OnHeightChanged();
  text_view_->SetHeight(GetClientView().GetHeight());
}

#include "toolkit/widgets/toggle_switch.h"

#include "resources/string_ids.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/host.h"

namespace {

using enum Property;

constexpr float kLabelFontSize = 14;
constexpr SkColor kLabelColor = 0xff1cecfe;

// The words that come with events 28 and 29.
constexpr uint32_t kEntered = 0;
constexpr uint32_t kLeft = 1;

struct TrackIds {
  TrackImages PerState<TrackImages>::*look;
  Property on_name, on_package, on_index;
  Property off_name, off_package, off_index;
};

constexpr TrackIds kTrackIds[] = {
    {&PerState<TrackImages>::normal, SwitchOnImageName, SwitchOnImagePackage, SwitchOnImageIndex, SwitchOffImageName,
     SwitchOffImagePackage, SwitchOffImageIndex},
    {&PerState<TrackImages>::focused, SwitchFocusedOnImageName, SwitchFocusedOnImagePackage, SwitchFocusedOnImageIndex,
     SwitchFocusedOffImageName, SwitchFocusedOffImagePackage, SwitchFocusedOffImageIndex},
    {&PerState<TrackImages>::disabled, SwitchDisabledOnImageName, SwitchDisabledOnImagePackage,
     SwitchDisabledOnImageIndex, SwitchDisabledOffImageName, SwitchDisabledOffImagePackage,
     SwitchDisabledOffImageIndex},
    {&PerState<TrackImages>::hover, SwitchHoverOnImageName, SwitchHoverOnImagePackage, SwitchHoverOnImageIndex,
     SwitchHoverOffImageName, SwitchHoverOffImagePackage, SwitchHoverOffImageIndex},
    {&PerState<TrackImages>::hover_focused, SwitchHoverFocusedOnImageName, SwitchHoverFocusedOnImagePackage,
     SwitchHoverFocusedOnImageIndex, SwitchHoverFocusedOffImageName, SwitchHoverFocusedOffImagePackage,
     SwitchHoverFocusedOffImageIndex},
};

// Whether the record set one part of the picture.
bool ApplyToImage(TrackImage& image, const PropertyRecord& record, Property name, Property package, Property index) {
  if (record.Id() == name) image.name = record.AsGuid();
  if (record.Id() == package) image.package = record.AsGuid();
  if (record.Id() == index) image.index = record.AsIndex();
  return record.Id() == name || record.Id() == package || record.Id() == index;
}

CTextControl& AddLabel(CView& track) {
  auto& label = AddControl<CTextControl>(track);
  label.font_size = static_cast<int>(kLabelFontSize * gVerticalScale);
  label.horizontal_align = TextHorizontalAlign::Center;  // Its view is half the track wide.
  CView& view = *label.GetView();
  view.SetForegroundColor(kLabelColor);
  view.Options().auto_size = true;
  view.Options().auto_height = true;
  return label;
}

}  // namespace

CToggleSwitch::CToggleSwitch(CView& view)
    : CWidget(view),
      track_view_(CView::Create(&GetClientView())),
      left_label_(&AddLabel(*track_view_)),
      right_label_(&AddLabel(*track_view_)),
      click_(new CClickDelegate(
          *this, [](CWidget& owner, uint32_t value) { static_cast<CToggleSwitch&>(owner).RequestValue(value); })) {}

void CToggleSwitch::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == SwitchLabels) label_mode_ = record.AsUnsigned();
    ApplyTrackProperty(record);
  }
  has_hover_images_ |= images_.hover.on.Exists() && images_.hover.off.Exists();
  has_disabled_images_ |= images_.disabled.on.Exists() && images_.disabled.off.Exists();

  if (!HasLabels()) {
    left_label_->GetView()->SetVisible(false);
    right_label_->GetView()->SetVisible(false);
    return;
  }
  MakeLabelTexts(false);
  RefreshVisualState();
  OnLeftChanged();
  OnTopChanged();
  OnWidthChanged();
  OnHeightChanged();
}

void CToggleSwitch::ApplyTrackProperty(const PropertyRecord& record) {
  for (const TrackIds& ids : kTrackIds) {
    TrackImages& pair = images_.*ids.look;
    if (ApplyToImage(pair.on, record, ids.on_name, ids.on_package, ids.on_index)) return;
    if (ApplyToImage(pair.off, record, ids.off_name, ids.off_package, ids.off_index)) return;
  }
}

void CToggleSwitch::MakeLabelTexts(bool upper_case) {
  if (std::exchange(texts_made_, true)) return;
  if (label_mode_ != kOnOffLabels) {
    left_label_->SetText(ToolkitText(str::kSwitchPwm));
    right_label_->SetText(ToolkitText(str::kSwitchDc));
  } else {
    left_label_->SetText(ToolkitText(upper_case ? str::kSwitchOnUpper : str::kSwitchOn));
    right_label_->SetText(ToolkitText(upper_case ? str::kSwitchOffUpper : str::kSwitchOff));
  }
}

void CToggleSwitch::SetDisplayValue(Value value) {
  const Ref view = GetView();
  CWidget::SetDisplayValue(std::move(value));
  if (const auto* number = std::get_if<uint64_t>(&display_value_)) is_on_ = (*number & 0xff) != 0;
  if (HasLabels()) MakeLabelTexts(true);
  // The new value shows at once, not with the next change of look.
  RefreshVisualState();
}

void CToggleSwitch::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  track_view_->SetVisible(state != WidgetState::Hidden);
  if (state != WidgetState::Hidden) RefreshVisualState();
}

const TrackImage* CToggleSwitch::FromPair(const TrackImages& pair, bool needs_both_indexes) const {
  if (pair.on.name && pair.off.name) return is_on_ ? &pair.on : &pair.off;
  if (needs_both_indexes && (pair.on.index == 0 || pair.off.index == 0)) return nullptr;
  const TrackImage& side = is_on_ ? pair.on : pair.off;
  return side.index != 0 ? &side : nullptr;
}

const TrackImage* CToggleSwitch::NormalImage() const {
  const TrackImages& normal = images_.normal;
  if (is_on_ && normal.on.name) return &normal.on;
  if (normal.off.name) return &normal.off;
  if (is_on_ && normal.on.index != 0) return &normal.on;
  return normal.off.index != 0 ? &normal.off : nullptr;
}

// Index 0 is no picture: a look without one keeps the track as it was.
void CToggleSwitch::RefreshVisualState() {
  CWidget::RefreshVisualState();
  const Ref view = GetView();
  const PerState<SkColor>& colors = look.text_colors;
  if (GetState() == WidgetState::Disabled || greyed_look) {
    if (has_disabled_images_) ShowTrack(FromPair(images_.disabled, false));
    SetLabelColor(colors.disabled);
  } else if (IsHovered() && IsFocused()) {
    ShowTrack(FromPair(images_.hover_focused, true));
    SetLabelColor(colors.hover_focused);
  } else if (IsHovered()) {
    if (has_hover_images_) ShowTrack(FromPair(images_.hover, false));
    SetLabelColor(colors.hover);
  } else if (IsFocused()) {
    ShowTrack(FromPair(images_.focused, false));
    SetLabelColor(colors.focused);
  } else {
    ShowTrack(NormalImage());
    SetLabelColor(colors.normal);
  }
}

void CToggleSwitch::ShowTrack(const TrackImage* image) {
  if (!image) return;
  track_view_->SetShowImage(true);
  if (image->name) {
    track_view_->SetBackgroundImageResource(*image->name, 0);
  } else {
    track_view_->SetBackgroundImageResource(image->package, image->index);
  }
}

void CToggleSwitch::SetLabelColor(SkColor color) {
  if (color == 0) return;
  for (CTextControl* label : {left_label_, right_label_}) {
    if (label->GetView()->GetForegroundColor() != color) label->GetView()->SetForegroundColor(color);
  }
}

void CToggleSwitch::RequestValue(uint32_t value) {
  if (GetView()->Options().focusable) SendEvent(WidgetEventType::Activated, NumberValue(value));
}

void CToggleSwitch::Activate() { click_->Invoke(is_on_ ? 0 : 1); }

void CToggleSwitch::OnClick(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const int half = GetView()->GetWidth() / 2;
  if ((is_on_ && event.x > half) || (!is_on_ && event.x < half)) Activate();
}

void CToggleSwitch::OnPointerEnter(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal || IsHovered()) return;
  const Ref view = GetView();
  CWidget::OnPointerEnter(event);
  RefreshVisualState();
  if (IsInteractive()) SendEvent(WidgetEventType::PointerEntered, NumberValue(kEntered));
}

void CToggleSwitch::OnPointerLeave(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  CWidget::OnPointerLeave(event);
  RefreshVisualState();
  if (IsInteractive()) SendEvent(WidgetEventType::PointerLeft, NumberValue(kLeft));
}

bool CToggleSwitch::OnKey(KeyAction key) {
  if (key != KeyAction::Enter) return CWidget::OnKey(key);
  Activate();
  return true;
}

void CToggleSwitch::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CToggleSwitch::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  RefreshVisualState();
}

void CToggleSwitch::OnLeftChanged() {
  track_view_->SetLeft(0);
  if (!HasLabels()) return;
  const int width = track_view_->GetWidth();
  CView& left = *left_label_->GetView();
  CView& right = *right_label_->GetView();
  left.SetLeft(width / 4 - left.GetWidth() / 2);
  right.SetLeft(3 * width / 4 - right.GetWidth() / 2);
}

void CToggleSwitch::OnTopChanged() {
  track_view_->SetTop(0);
  if (!HasLabels()) return;
  const int height = track_view_->GetHeight();
  for (CTextControl* label : {left_label_, right_label_}) {
    CView& view = *label->GetView();
    view.SetTop(height / 2 - view.GetHeight() / 2);
  }
}

void CToggleSwitch::OnWidthChanged() {
  CWidget::OnWidthChanged();
  track_view_->SetWidth(GetClientView().GetWidth());
  if (!HasLabels()) return;
  left_label_->GetView()->SetWidth(track_view_->GetWidth() / 2);
  right_label_->GetView()->SetWidth(track_view_->GetWidth() / 2);
  OnLeftChanged();  // Their places depend on their widths.
}

void CToggleSwitch::OnHeightChanged() {
  CWidget::OnHeightChanged();
  track_view_->SetHeight(GetClientView().GetHeight());
}

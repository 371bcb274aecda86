// The two-state switch of boolean questions and of a fan's drive choice: a track picture chosen by look and value,
// with the names of the two sides over its halves ("On" left, "Off" right, or "PWM" and "DC").
//
// A click on the side that is not the value, or Enter, asks the owner for the other value with event 9 and the
// requested value (1 on, 0 off). The switch changes only when the owner sets that as its display value.
#pragma once

#include "toolkit/text/text_control.h"
#include "toolkit/widgets/button.h"

// One picture of the track, by firmware file or by package and index. Neither is none.
struct TrackImage {
  std::optional<EFI_GUID> name;
  EFI_GUID package = kDefaultImagePackageGuid;
  uint16_t index = 0;

  bool Exists() const { return name || index != 0; }
};

struct TrackImages {
  TrackImage on;
  TrackImage off;
};

class CToggleSwitch : public CWidget {
 public:
  // The labels as property SwitchLabels gives them: 0 none, 1 on and off, anything else the fan's drives.
  static constexpr uint32_t kNoLabels = 0;
  static constexpr uint32_t kOnOffLabels = 1;

  explicit CToggleSwitch(CView& view);

  bool IsOn() const { return is_on_; }
  CView& GetTrackView() const { return *track_view_; }
  CTextControl& GetLeftLabel() const { return *left_label_; }
  CTextControl& GetRightLabel() const { return *right_label_; }

  void ApplyProperties(PropertyList properties) override;
  void SetDisplayValue(Value value) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;
  void Activate() override;
  CView* GetContentView() override { return track_view_; }

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnLeftChanged() override;
  void OnTopChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool HasLabels() const { return label_mode_ != kNoLabels; }
  void ApplyTrackProperty(const PropertyRecord& record);
  // Gives the labels their texts, unless they have them; the first caller decides the case of "On" and "Off".
  void MakeLabelTexts(bool upper_case);
  void RequestValue(uint32_t value);
  // The picture of the present value from a look's pair; null when the pair has none to offer.
  const TrackImage* FromPair(const TrackImages& pair, bool needs_both_indexes) const;
  const TrackImage* NormalImage() const;
  void ShowTrack(const TrackImage* image);
  void SetLabelColor(SkColor color);

  uint32_t label_mode_ = kOnOffLabels;
  Ref<CView> track_view_;
  CTextControl* left_label_;  // Kept by their views, on the track.
  CTextControl* right_label_;
  bool texts_made_ = false;
  PerState<TrackImages> images_;
  bool is_on_ = false;
  bool has_disabled_images_ = false;
  bool has_hover_images_ = false;
  Ref<CClickDelegate> click_;
};

// The toolkit's own look of a switch: its tracks in every look, and labels that vanish into the knob.
inline constexpr PropertyRecord kToggleSwitchLook[] = {
    {Property::TextColor, 0xff1cecfe},
    {Property::FocusedTextColor, 0xff1cecfe},
    {Property::HoverTextColor, 0xff5ff3ff},
    {Property::HoverFocusedTextColor, 0xff5ff3ff},
    {Property::DisabledTextColor, 0xff3a474c},
    {Property::SwitchOnImageIndex, image::kSwitchOn},
    {Property::SwitchOffImageIndex, image::kSwitchOff},
    {Property::SwitchFocusedOnImageIndex, image::kSwitchFocusedOn},
    {Property::SwitchFocusedOffImageIndex, image::kSwitchFocusedOff},
    {Property::SwitchDisabledOnImageIndex, image::kSwitchDisabledOn},
    {Property::SwitchDisabledOffImageIndex, image::kSwitchDisabledOff},
    {Property::SwitchHoverOnImageIndex, image::kSwitchHoverOn},
    {Property::SwitchHoverOffImageIndex, image::kSwitchHoverOff},
    {Property::SwitchHoverFocusedOnImageIndex, image::kSwitchHoverFocusedOn},
    {Property::SwitchHoverFocusedOffImageIndex, image::kSwitchHoverFocusedOff},
};

// An entry of a list that the user edits, such as a favourite: a title with an optional icon beside it, and a mark at
// the right edge that shows under the pointer. It reports two actions with event 9: its body (a click on the title,
// F4 or Activate), and the zone at its right edge (a click there, or Delete). Enter does nothing.
//
// Each look (disabled, hovered, hovered and focused, focused, selected, plain) has its background image on the
// text view, or failing that a colour for the frame, a title colour, a title background and an icon.
#pragma once

#include "toolkit/text/text_control.h"
#include "toolkit/widgets/widget.h"

enum class IconPlace : uint8_t { None, Left, Right };

class CIconTextButton : public CWidget {
 public:
  // The data of event 9.
  static constexpr uint64_t kBodyAction = 3;
  static constexpr uint64_t kZoneAction = 0;
  // How far from the right edge a click counts as one on the zone.
  static constexpr int kZoneWidth = 23;
  // This class places its title with the text alignment, in its parent.
  static constexpr Property kTitleHorizontalAlignment = Property::TextAlignment;

  explicit CIconTextButton(CView& view);

  void ApplyProperties(PropertyList properties) override;
  void SetDisplayValue(Value value) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;
  void Activate() override;
  CView* GetContentView() override { return text_view_; }

  CTextControl& GetTitle() const { return title_; }
  CView& GetIconView() const { return *icon_view_; }
  CView& GetIndicatorView() const { return *indicator_view_; }
  bool IsHot() const { return hot_; }

  void OnClick(const PointerEvent& event) override;
  void OnPointerAux(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnFocusEntryChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsInert() const { return GetState() != WidgetState::Normal; }
  bool HasIcons() const { return icon_place_ == IconPlace::Left || icon_place_ == IconPlace::Right; }
  bool IsInZone(const PointerEvent& event) const;
  void SendAction(uint64_t code);
  void LayOut(const std::u16string& text);
  bool ShowBackgroundImage(const std::optional<EFI_GUID>& name, const ImageSlot& image);
  void ShowIcon(const ImageSlot& icon);
  void ShowFrameColor(SkColor color);
  void ShowTitleColor(SkColor color);
  void ShowTitleBackground(SkColor color, bool unless_zero);

  Ref<CView> icon_view_;
  Ref<CView> text_view_;
  Ref<CView> indicator_view_;
  CTextControl& title_;

  IconPlace icon_place_ = IconPlace::None;
  int title_width_ = 200;
  bool activate_on_focus_ = false;  // Kept for the pages that set it; it changes nothing here.
  SkColor focused_title_background_ = 0;
  SkColor title_background_ = 0;
  uint8_t text_view_alpha_;
  uint16_t indicator_image_ = 0;
  uint16_t indicator_hot_image_ = 0;
  bool has_indicator_ = false;
  bool hot_ = false;  // The pointer is over the mark.
};

// A panel that waits at the right of the screen: it slides in when the pointer touches its top-right corner and slides
// out again when the pointer leaves it to the left. Its children stand in a column or a row, and can take the focus
// only while it is open; Up and Down move the focus among them.
#pragma once

#include "toolkit/containers/child_focus.h"
#include "toolkit/containers/vertical_layout.h"
#include "toolkit/widgets/widget.h"

// 0 stacks the children downwards, 1 side by side.
inline constexpr Property kSlidePanelOrientation = Property::LayoutOrder;
inline constexpr Property kSlidePanelMargin = Property::LayoutWord6;
inline constexpr Property kSlidePanelSpacing = Property::LayoutWord7;

class CSlidePanelContainer final : public CWidget {
 public:
  // The square at the top-right corner that opens the panel.
  static constexpr int kCornerSize = 20;

  explicit CSlidePanelContainer(CView& view);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return content_; }
  bool IsOpen() const { return open_; }
  bool IsSliding() const { return sliding_; }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnCommand(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  void OnAnimationProgress(uint32_t parameter, double progress) override;
  void OnAnimationEnd(uint32_t parameter) override;

 private:
  static constexpr uint32_t kSlideAnimation = 1;

  void Slide(SkIPoint from, SkIPoint to, bool opening);
  // The pointer has gone from the panel or from one of its children.
  void CloseIfPointerWentLeft();
  void OfferChildren(bool focusable);

  Ref<CView> content_;
  Ref<CVerticalLayout> layout_;
  CAnimation slide_animation_;
  SkIPoint start_{};
  SkIPoint end_{};
  SkIPoint home_{};
  bool capture_home_ = true;
  bool opening_ = false;
  bool sliding_ = false;
  bool open_ = false;
};

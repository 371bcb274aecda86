// A picture that changes to another with a 400 ms slide or wipe, as the easy page's pictures do.
//
//   picture.SetImage(image::kNext);
//   picture.StartTransition();
//
// The new picture (view A) comes in from the right over one picture width while the picture of the properties (view
// B) fades out; a wipe widens view A from nothing to its full width instead, with view B hidden.
#pragma once

#include "toolkit/widgets/widget.h"

class CAnimatedImage : public CWidget {
 public:
  static constexpr uint32_t kMilliseconds = 400;

  explicit CAnimatedImage(CView& view);

  CView& GetViewA() const { return *view_a_; }
  CView& GetViewB() const { return *view_b_; }
  bool IsRunning() const { return running_; }

  // Sets the index of the normal picture, and shows it unless it is 0.
  void SetImage(uint16_t index);
  // A transition that is still running ends at once first.
  void StartTransition();

  void ApplyProperties(PropertyList properties) override;
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;
  CView* GetContentView() override { return GetView(); }

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  bool wipe = false;  // Else a slide.

 protected:
  void OnAnimationProgress(uint32_t parameter, double progress) override;
  void OnAnimationEnd(uint32_t parameter) override;

 private:
  static constexpr uint32_t kTransition = kMoveAnimation + 1;

  void Finish();

  Ref<CView> view_a_;
  Ref<CView> view_b_;  // Above view A.
  CAnimation transition_;
  bool running_ = false;
  uint8_t alpha_from_ = 0;
  uint8_t alpha_to_ = 0;
  SkIPoint start_{};
  SkIPoint end_{};
  SkIPoint rest_{};
  SkISize full_size_{};
};

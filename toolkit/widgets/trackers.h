// Moving, resizing and flinging a view with the pointer. The owner passes on the press and the release; in between a
// tracker hears of the pointer from the application, wherever it goes. If the release never reaches the owner, as
// when the pressed child has been removed, the tracker lets go by itself.
#pragma once

#include "toolkit/core/input_router.h"
#include "toolkit/widgets/animation.h"

enum class AxisMode { Horizontal, Vertical, Both };

// The maximum holds where the two contradict each other.
struct Limits {
  std::optional<int> minimum;
  std::optional<int> maximum;

  int Apply(int value) const;
};

// The view that a tracker changes, and how far it may: its position, or for CResizeTracker its size.
struct TrackedView {
  Weak<CView> view;
  AxisMode axes = AxisMode::Both;
  Limits x;
  Limits y;
};

class CPointerTracker {
 public:
  virtual void OnPress() = 0;
  virtual void OnRelease() = 0;

 protected:
  ~CPointerTracker() = default;
};

class CDragTracker final : public CPointerTracker, private CPointerListener {
 public:
  // In pixels per second.
  struct Velocity {
    double x = 0;
    double y = 0;
  };

  void OnPress() override;
  void OnRelease() override;
  bool IsDragging() const { return dragging_; }
  // Zero after a drag too short to be meant as a throw.
  Velocity GetReleaseVelocity() const { return release_velocity_; }

  TrackedView target;
  // The view moves against the pointer and in proportion to its height, as if its scroll bar were dragged.
  bool scaled_vertical_drag = false;

 private:
  void OnMove(SkIPoint at) override;
  void OnLeftUp(SkIPoint) override { OnRelease(); }
  void SampleVelocity(SkIPoint at);

  bool dragging_ = false;
  SkIPoint press_{};
  SkIPoint grab_offset_{};
  SkIPoint last_position_{};
  uint64_t last_counter_ = 0;
  std::array<Velocity, 5> samples_;
  size_t sample_count_ = 0;
  Velocity release_velocity_;
};

class CResizeTracker final : public CPointerTracker, private CPointerListener {
 public:
  void OnPress() override;
  void OnRelease() override;

  TrackedView target;

 private:
  void OnMove(SkIPoint at) override;
  void OnLeftUp(SkIPoint) override { OnRelease(); }

  SkIPoint press_{};
  SkIPoint start_size_{};
};

// The view follows the pointer, and after the release glides on until it comes to rest.
class CKineticScroller final : public CPointerTracker, private ANIMATION_CLIENT {
 public:
  explicit CKineticScroller(AxisMode axes = AxisMode::Both) { SetAxisMode(axes); }

  void SetTarget(CView* view) { drag.target.view = fling.view = view; }
  void SetAxisMode(AxisMode axes) { drag.target.axes = fling.axes = axes; }

  void OnPress() override;
  void OnRelease() override;
  void Fling(CDragTracker::Velocity velocity);

  // The drag and the glide each have their own limits.
  CDragTracker drag;
  TrackedView fling;
  double deceleration = 1400;  // Pixels per second squared.
  bool snap = true;
  SkIPoint step{};  // The glide ends on a multiple of this, unless it is 0.
  Easing fling_easing = EaseOutQuad;

 private:
  void OnAnimationProgress(uint32_t parameter, double progress) override;
  int RestingPlace(int start, int speed, int snap_step) const;

  CAnimation animation_{*this, 0, EaseLinear};
  SkIPoint start_{};
  SkIPoint end_{};
};

#include "toolkit/widgets/trackers.h"

#include <algorithm>
#include <cstdlib>

#include "platform/hardware.h"
#include "toolkit/core/application.h"
#include "toolkit/core/clock.h"

namespace {

constexpr int kScrollBarLength = 456;
constexpr int kLongestNudge = 10;  // Pixels; a drag has to go further to end in a fling.
constexpr double kMillisecondsPerSecond = 1000;
constexpr double kShortestFlingSeconds = 0.5;
constexpr double kTopSpeed = 1e6;  // Keeps the length of a fling inside an int.

using Setter = void (CView::*)(int);

// Works on a copy, since the view's handlers may destroy the tracker. For the same reason callers do this last.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Apply(const TrackedView target, SkIPoint values, Setter set_x, Setter set_y) {
  const Ref view = target.view;
  if (!view) return;
  if (target.axes != AxisMode::Vertical) (view.Get()->*set_x)(target.x.Apply(values.x()));
  if (target.axes != AxisMode::Horizontal) (view.Get()->*set_y)(target.y.Apply(values.y()));
}

void Move(const TrackedView& target, SkIPoint to) { Apply(target, to, &CView::SetLeft, &CView::SetTop); }

SkIPoint Corner(const CView* view) { return view ? SkIPoint{view->GetAbsoluteX(), view->GetAbsoluteY()} : SkIPoint{}; }

int WholeSpeed(double speed) { return static_cast<int>(std::clamp(speed, -kTopSpeed, kTopSpeed)); }

}  // namespace

int Limits::Apply(int value) const {
  if (minimum) value = std::max(value, *minimum);
  return maximum ? std::min(value, *maximum) : value;
}

void CDragTracker::OnPress() {
  sample_count_ = 0;
  if (!target.view) return;
  auto& application = CApplication::GetInstance();
  press_ = application.PointerPosition();
  grab_offset_ = Corner(target.view) - press_;
  application.AddPointerListener(*this);
  dragging_ = true;
}

void CDragTracker::OnMove(SkIPoint at) {
  SampleVelocity(at);
  if (!target.view) return;
  if (scaled_vertical_drag) at.fY = press_.y() + target.view->GetHeight() * (press_.y() - at.y()) / kScrollBarLength;
  Move(target, at + grab_offset_ - Corner(target.view->GetParent()));
}

void CDragTracker::SampleVelocity(SkIPoint at) {
  const uint64_t counter = hardware::ReadTimeStampCounter();
  const uint64_t ticks = counter - std::exchange(last_counter_, counter);
  const SkIPoint moved = at - std::exchange(last_position_, at);
  const double per_second =
      ticks == 0 ? kMillisecondsPerSecond : static_cast<double>(GetTscTicksPerSecond()) / static_cast<double>(ticks);
  samples_[sample_count_++ % samples_.size()] = {moved.x() * per_second, moved.y() * per_second};
}

void CDragTracker::OnRelease() {
  auto& application = CApplication::GetInstance();
  application.RemovePointerListener(*this);
  release_velocity_ = {};
  if (!std::exchange(dragging_, false) || sample_count_ < samples_.size()) return;
  const SkIPoint moved = application.PointerPosition() - press_;
  if (std::max(std::abs(moved.x()), std::abs(moved.y())) <= kLongestNudge) return;
  Velocity sum;
  for (const Velocity& sample : samples_) sum = {sum.x + sample.x, sum.y + sample.y};
  const auto count = static_cast<double>(samples_.size());
  release_velocity_ = {sum.x / count, sum.y / count};
}

void CResizeTracker::OnPress() {
  if (!target.view) return;
  auto& application = CApplication::GetInstance();
  press_ = application.PointerPosition();
  start_size_ = {target.view->GetWidth(), target.view->GetHeight()};
  application.AddPointerListener(*this);
}

void CResizeTracker::OnMove(SkIPoint at) {
  Apply(target, start_size_ + (at - press_), &CView::SetWidth, &CView::SetHeight);
}

void CResizeTracker::OnRelease() { CApplication::GetInstance().RemovePointerListener(*this); }

void CKineticScroller::OnPress() {
  animation_.Stop();
  drag.OnPress();
}

void CKineticScroller::OnRelease() {
  drag.OnRelease();
  Fling(drag.GetReleaseVelocity());
}

void CKineticScroller::Fling(CDragTracker::Velocity velocity) {
  const SkIPoint speed{WholeSpeed(velocity.x), WholeSpeed(velocity.y)};
  const bool horizontal = fling.axes != AxisMode::Vertical && speed.x() != 0;
  const bool vertical = fling.axes != AxisMode::Horizontal && speed.y() != 0;
  if (!fling.view || !(horizontal || vertical)) return;
  start_ = {fling.view->GetLeft(), fling.view->GetTop()};
  end_ = {RestingPlace(start_.x(), speed.x(), step.x()), RestingPlace(start_.y(), speed.y(), step.y())};
  const double seconds = std::max(std::abs(speed.x()), std::abs(speed.y())) / deceleration;
  animation_.record.duration = static_cast<uint32_t>(std::max(seconds, kShortestFlingSeconds) * kMillisecondsPerSecond);
  animation_.easing = fling_easing;
  animation_.Start();
}

int CKineticScroller::RestingPlace(int start, int speed, int snap_step) const {
  const double seconds = std::abs(speed) / deceleration;
  const int end = static_cast<int>(start + speed * seconds / 2);
  if (!snap || snap_step == 0) return end;
  const int stride = speed < 0 ? -snap_step : snap_step;
  return (end + stride / 2) / stride * stride;
}

void CKineticScroller::OnAnimationProgress(uint32_t, double progress) {
  Move(fling, {Interpolate(start_.x(), end_.x(), progress), Interpolate(start_.y(), end_.y(), progress)});
}

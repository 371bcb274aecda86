// A step that a test hands to the loop that will be running: a modal dialog's, or the application's own.
#pragma once

#include <functional>
#include <utility>

#include "toolkit/core/timer_service.h"

// Runs once, a few ticks after it is started, inside whatever loop runs then.
class OneShot final : public CTimerTarget {
 public:
  explicit OneShot(std::function<void()> step) : step_(std::move(step)) {}
  void Start() { handle_ = CTimerService::GetInstance().AddCallbackTimer(*this, 2); }
  void OnTick() override {
    CTimerService::GetInstance().Stop(handle_);
    if (auto step = std::exchange(step_, nullptr)) step();
  }

 private:
  std::function<void()> step_;
  TimerHandle handle_ = TimerHandle::None;
};

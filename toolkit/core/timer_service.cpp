#include "toolkit/core/timer_service.h"

#include "toolkit/core/clock.h"

CTimerService::CTimerService() : last_tick_(NowInMilliseconds()) {}

CTimerService& CTimerService::GetInstance() {
  static auto* const service = new CTimerService;
  return *service;
}

template <typename Target>
bool CTimerService::Timer<Target>::CountDown() {
  if (!target || --countdown != 0) return false;
  countdown = period;
  return true;
}

template <typename Target>
TimerHandle CTimerService::Add(Timers<Target>& timers, Target& target, uint32_t ticks, uint32_t id) {
  for (auto& timer : timers) {
    if (timer.target) continue;
    timer = {&target, TimerHandle{++handles_given_}, ticks, ticks, id};
    return timer.handle;
  }
  return TimerHandle::None;
}

TimerHandle CTimerService::AddViewTimer(CView& view, uint32_t ticks, uint32_t id) {
  return Add(view_timers_, view, ticks, id);
}

TimerHandle CTimerService::AddCallbackTimer(CTimerTarget& target, uint32_t ticks) {
  return Add(callback_timers_, target, ticks, 0);
}

void CTimerService::Stop(TimerHandle handle) {
  const auto stop_in = [handle](auto& timers) {
    for (auto& timer : timers) {
      if (timer.handle == handle) timer.target = nullptr;
    }
  };
  stop_in(view_timers_);
  stop_in(callback_timers_);
}

void CTimerService::RunDueTicks() {
  const uint64_t now = NowInMilliseconds();
  while (last_tick_ + kTickMilliseconds <= now) {
    last_tick_ += kTickMilliseconds;  // First, because a handler may run a modal loop, which comes here again.
    Tick();
  }
}

void CTimerService::Tick() {
  for (auto& timer : view_timers_) {
    if (timer.CountDown()) timer.target->OnTimer(timer.id);
  }
  for (auto& timer : callback_timers_) {
    if (timer.CountDown()) CallHeld(*timer.target, [](CTimerTarget& target) { target.OnTick(); });
  }
}

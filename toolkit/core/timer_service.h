// Repeating timers, counted in ticks of 100 ms. A timer ends by itself when its view or target is gone.
#pragma once

#include <array>

#include "toolkit/core/view.h"

class CTimerTarget : public virtual WeakTarget {
 public:
  virtual void OnTick() = 0;

 protected:
  ~CTimerTarget() = default;
};

// A handle is never given out twice, so stopping a timer that has ended does no harm.
enum class TimerHandle : uint64_t { None };

class CTimerService {
 public:
  static constexpr uint64_t kTickMilliseconds = 100;

  static CTimerService& GetInstance();

  // TimerHandle::None when all timers of the kind are in use.
  TimerHandle AddViewTimer(CView& view, uint32_t ticks, uint32_t id);
  TimerHandle AddCallbackTimer(CTimerTarget& target, uint32_t ticks);
  void Stop(TimerHandle handle);

  // Makes up for every tick that has passed since the last call.
  void RunDueTicks();

 private:
  template <typename Target>
  struct Timer {
    Weak<Target> target;
    TimerHandle handle = TimerHandle::None;
    uint32_t period = 0;
    uint32_t countdown = 0;
    uint32_t id = 0;

    bool CountDown();
  };
  template <typename Target>
  using Timers = std::array<Timer<Target>, 64>;

  CTimerService();

  template <typename Target>
  TimerHandle Add(Timers<Target>& timers, Target& target, uint32_t ticks, uint32_t id);
  void Tick();

  Timers<CView> view_timers_;
  Timers<CTimerTarget> callback_timers_;
  uint64_t handles_given_ = 0;
  uint64_t last_tick_;
};

// Advances the running animations, once in each pass of the loop. Times are in milliseconds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/core/references.h"

struct ANIMATION_RECORD;

class CAnimationListener : public virtual WeakTarget {
 public:
  virtual void OnProgress(const ANIMATION_RECORD& record) = 0;
  virtual void OnRunEnded() {}
  virtual void OnNewLeg() {}
  virtual void OnMarker(const ANIMATION_RECORD& /*record*/, size_t /*index*/) {}

 protected:
  ~CAnimationListener() = default;
};

// Its owner may destroy it at any time.
struct ANIMATION_RECORD final : WeakTarget {
  uint64_t start = 0;
  uint64_t now = 0;
  std::optional<uint64_t> paused_at;
  uint32_t delay = 0;
  uint32_t duration = 0;
  bool repeat = false;
  bool reverse = false;
  bool ping_pong = false;
  bool running = false;
  bool advancing = false;  // Its listener is being told, and may be running a modal loop.
  double progress = 0;
  Weak<CAnimationListener> listener;
  // Each fires once, at the first tick that comes before its time.
  std::array<std::optional<uint32_t>, 5> markers;
};

class CAnimationManager {
 public:
  static CAnimationManager& GetInstance();

  // Runs `record` from its beginning, or from where it was paused. False when too many animations run.
  bool Start(ANIMATION_RECORD& record);
  bool Resume(ANIMATION_RECORD& record);
  void Pause(ANIMATION_RECORD& record);

  void Tick();
  // Whether an animation still runs after the last tick.
  bool IsRunning() const { return tick_requested_; }

 private:
  bool Register(ANIMATION_RECORD& record);

  std::array<Weak<ANIMATION_RECORD>, 400> records_;
  bool tick_requested_ = false;
};

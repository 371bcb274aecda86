// An animation as widgets use it: the manager's record, an easing curve, and a client that is told how far it is.
#pragma once

#include "toolkit/core/animation_manager.h"

using Easing = double (*)(double progress);

constexpr double EaseLinear(double progress) { return progress; }
constexpr double EaseOutQuad(double progress) { return progress * (2 - progress); }
constexpr double EaseInCubic(double progress) { return progress * progress * progress; }

constexpr int Interpolate(int start, int end, double progress) {
  return static_cast<int>(start + (end - start) * progress);
}

// The parameter tells a client's animations apart.
class ANIMATION_CLIENT : public virtual WeakTarget {
 public:
  virtual void OnAnimationStart(uint32_t /*parameter*/) {}
  virtual void OnAnimationEnd(uint32_t /*parameter*/) {}
  virtual void OnAnimationProgress(uint32_t parameter, double eased_progress) = 0;

 protected:
  ~ANIMATION_CLIENT() = default;
};

// A member of its client, with which it ends.
class CAnimation final : private CAnimationListener {
 public:
  CAnimation(ANIMATION_CLIENT& client, uint32_t milliseconds, Easing curve, uint32_t parameter = 0)
      : easing(curve), client_(client), parameter_(parameter) {
    record.duration = milliseconds;
    record.listener = this;
  }

  void Start() {
    CAnimationManager::GetInstance().Start(record);
    CallHeld(client_, [this](ANIMATION_CLIENT& client) { client.OnAnimationStart(parameter_); });
  }
  void Stop() { record.running = false; }

  ANIMATION_RECORD record;
  Easing easing;

 private:
  Counted* Keeper() override { return client_.Keeper(); }
  void OnProgress(const ANIMATION_RECORD&) override {
    client_.OnAnimationProgress(parameter_, easing(record.progress));
  }
  void OnRunEnded() override { client_.OnAnimationEnd(parameter_); }

  ANIMATION_CLIENT& client_;
  uint32_t parameter_;
};

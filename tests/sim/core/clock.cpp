// The virtual clock, and the taking of turns between a test and the code that it started.
//
// That code has a thread of its own only for the sake of the stack: one of the two sides is always asleep.
#include <semaphore>
#include <thread>

#include "tests/sim/core/core.h"

namespace sim {
namespace {

// Code that the test calls directly cannot be interrupted, so waiting this long counts as a hang.
constexpr Duration kDirectWaitLimit = 10min;
// The test gets control at a priority at which it may call any service, unless none comes within this time.
constexpr Duration kPriorityGrace = 10s;
constexpr Duration kStep = 1ms;

Duration gNow;
Duration gDirectWait;
std::multimap<Duration, std::function<void()>> gActions;

Outcome gOutcome = Outcome::Returned;
std::binary_semaphore gTestsTurn{0};
std::binary_semaphore gStartedCodesTurn{0};
thread_local bool gInStartedCode = false;

const std::function<bool()>* gCondition = nullptr;
Duration gDeadline;

void RunDueActions() {
  while (!gActions.empty() && gActions.begin()->first <= gNow) gActions.extract(gActions.begin()).mapped()();
}

void YieldIfDone() {
  if (!gCondition) return;
  const auto* condition = std::exchange(gCondition, nullptr);  // It may itself call services that take time.
  const bool done = Tpl() <= TPL_CALLBACK ? gNow >= gDeadline || (*condition)() : gNow >= gDeadline + kPriorityGrace;
  if (!done) {
    gCondition = condition;
    return;
  }
  gTestsTurn.release();
  gStartedCodesTurn.acquire();
}

}  // namespace

Duration Now() { return gNow; }

void Advance(Duration time) {
  if (!gInStartedCode && (gDirectWait += time) > kDirectWaitLimit) Misuse("waits for ever");
  const Duration end = gNow + time;
  do {
    Duration next = std::min(end, NextTimerDue().value_or(end));
    if (!gActions.empty()) next = std::min(next, gActions.begin()->first);
    if (gInStartedCode && gDeadline > gNow) next = std::min(next, gDeadline);
    gNow = std::max(gNow, next);
    RunDueActions();
    FireDueTimers();
    if (gInStartedCode) YieldIfDone();
  } while (gNow < end);
}

void EndRun(Outcome outcome) {
  if (!gInStartedCode) Misuse("reset, halted or booted outside Firmware::Start");
  gOutcome = outcome;
  gTestsTurn.release();
  // The stack stays as it is, so that what it owns does not count as leaked.
  while (true) std::this_thread::sleep_for(1h);
}

void Firmware::Start(std::function<void()> code) {
  if (gOutcome != Outcome::Returned) Misuse("Start, but the code started before has not returned");
  gOutcome = Outcome::Running;
  std::thread([code = std::move(code)] {
    gInStartedCode = true;
    gStartedCodesTurn.acquire();
    code();
    EndRun(Outcome::Returned);
  }).detach();
}

bool Firmware::RunUntil(const std::function<bool()>& condition, Duration limit) {
  gDeadline = gNow + limit;
  if (gOutcome == Outcome::Running && !condition()) {
    gCondition = &condition;
    gStartedCodesTurn.release();
    gTestsTurn.acquire();
    gCondition = nullptr;
  }
  // With nothing running, the timers still are.
  while (gOutcome == Outcome::Returned && gNow < gDeadline && !condition()) {
    gDirectWait = {};
    Advance(std::min(kStep, gDeadline - gNow));
  }
  return condition();
}

void Firmware::RunFor(Duration time) {
  RunUntil([] { return false; }, time);
}

Outcome Firmware::Finish(Duration limit) {
  RunUntil([] { return gOutcome != Outcome::Running; }, limit);
  return gOutcome;
}

Outcome Firmware::Run(std::function<void()> code, Duration limit) {
  Start(std::move(code));
  return Finish(limit);
}

Outcome Firmware::CurrentOutcome() const { return gOutcome; }

Duration Firmware::Now() const { return gNow; }

void Firmware::After(Duration delay, std::function<void()> action) {
  gActions.emplace(gNow + delay, std::move(action));
}

}  // namespace sim

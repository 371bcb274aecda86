#include "toolkit/core/animation_manager.h"

#include <algorithm>

#include "toolkit/core/clock.h"

namespace {

using WeakRecord = Weak<ANIMATION_RECORD>;

// Whether the record is still there afterwards.
template <typename Call>
bool Tell(const WeakRecord& record, Call call) {
  if (record->listener) CallHeld(*record->listener, call);
  return record != nullptr;
}

bool TellProgress(const WeakRecord& record, double progress) {
  record->progress = progress;
  return Tell(record, [&](CAnimationListener& listener) { listener.OnProgress(*record); });
}

bool FireMarkers(const WeakRecord& record, uint64_t elapsed) {
  for (size_t i = 0; i < record->markers.size(); ++i) {
    if (record->markers[i].value_or(0) <= elapsed) continue;
    record->markers[i].reset();
    if (!Tell(record, [&](CAnimationListener& listener) { listener.OnMarker(*record, i); })) return false;
  }
  return true;
}

void EndRun(const WeakRecord& record) {
  // A listener is told 1 at the end of any run, a reversed one too.
  if (!TellProgress(record, record->reverse && !record->listener ? 0 : 1)) return;
  if (!Tell(record, [](CAnimationListener& listener) { listener.OnRunEnded(); })) return;
  if (!record->ping_pong && !record->repeat) {
    record->running = false;
    return;
  }
  record->start = NowInMilliseconds();
  if (!record->ping_pong) return;
  record->reverse = !record->reverse;
  Tell(record, [](CAnimationListener& listener) { listener.OnNewLeg(); });
}

void Advance(const WeakRecord& record, uint64_t now) {
  record->now = now;
  if (!record->running) {
    if (!record->paused_at) record->paused_at = now;
    return;
  }
  if (const auto paused_at = std::exchange(record->paused_at, std::nullopt)) record->start += now - *paused_at;
  const uint64_t elapsed = now - std::min(now, record->start);  // A listener may have started it during this tick.
  if (!FireMarkers(record, elapsed)) return;
  if (elapsed >= uint64_t{record->delay} + record->duration) return EndRun(record);
  const double done = elapsed < record->delay ? 0 : static_cast<double>(elapsed - record->delay) / record->duration;
  TellProgress(record, record->reverse ? 1 - done : done);
}

}  // namespace

CAnimationManager& CAnimationManager::GetInstance() {
  static auto* const manager = new CAnimationManager;
  return *manager;
}

bool CAnimationManager::Start(ANIMATION_RECORD& record) {
  record.start = NowInMilliseconds();
  record.paused_at.reset();
  return Resume(record);
}

bool CAnimationManager::Resume(ANIMATION_RECORD& record) {
  record.running = Register(record);
  tick_requested_ = true;
  return record.running;
}

void CAnimationManager::Pause(ANIMATION_RECORD& record) {
  if (std::exchange(record.running, false) && !record.paused_at) record.paused_at = NowInMilliseconds();
}

bool CAnimationManager::Register(ANIMATION_RECORD& record) {
  auto entry = std::find(records_.begin(), records_.end(), &record);
  const auto is_spare = [](const WeakRecord& other) { return !other || !other->running; };
  if (entry == records_.end()) entry = std::find_if(records_.begin(), records_.end(), is_spare);
  if (entry == records_.end()) return false;
  *entry = &record;
  return true;
}

void CAnimationManager::Tick() {
  if (!tick_requested_) return;
  const uint64_t now = NowInMilliseconds();
  for (const WeakRecord& entry : records_) {
    const WeakRecord record = entry;  // A copy, since the entry may pass to another record meanwhile.
    if (!record || std::exchange(record->advancing, true)) continue;
    Advance(record, now);
    if (record) record->advancing = false;
  }
  tick_requested_ =
      std::any_of(records_.begin(), records_.end(), [](const WeakRecord& record) { return record && record->running; });
}

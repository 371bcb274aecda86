// Events, timers and task priorities.
#include <list>

#include "tests/sim/core/core.h"

namespace sim {
namespace {

constexpr Duration kTimerUnit = 100ns;
// The period that SetTimer gives a periodic timer of zero ticks. A period of zero would make
// FireDueTimers treat it as a timer that fires once.
constexpr Duration kTimerInterrupt = 10ms;
// CheckEvent charges this for each poll, so code that polls in a loop still sees virtual time pass
// and its timers come due.
constexpr Duration kPollTime = 10us;

// The address of a record is the EFI_EVENT that callers hold, so records live in a std::list and
// must not move.
struct EventRecord {
  UINT32 type;
  EFI_TPL tpl;
  EFI_EVENT_NOTIFY notify;
  void* context;
  std::optional<EFI_GUID> group;
  // For an event with EVT_NOTIFY_SIGNAL, Dispatch clears this just before the function runs. For
  // others it stays set until TakeSignal consumes it.
  bool signalled = false;
  // An absolute virtual time, empty while no timer is set.
  std::optional<Duration> due;
  Duration period{};
};

EFI_TPL gTpl = TPL_APPLICATION;
std::list<EventRecord> gEvents;  // Newest first, which is the order in which a group is notified.
// In the order of queueing. These point into gEvents, so CloseEvent must take a record out of here
// before it destroys it.
std::list<EventRecord*> gPending;

// Null for null. Real firmware would look into the freed memory of a closed event.
EventRecord* Find(EFI_EVENT event) {
  for (EventRecord& record : gEvents) {
    if (&record == event) return &record;
  }
  if (event) Misuse("uses an event that is closed or never existed");
  return nullptr;
}

// An event is in the queue at most once. Queueing it again moves it to the back.
void Queue(EventRecord& event) {
  gPending.remove(&event);
  gPending.push_back(&event);
}

void Mark(EventRecord& event) {
  if (std::exchange(event.signalled, true) || !(event.type & EVT_NOTIFY_SIGNAL)) return;
  if (!event.group) return Queue(event);
  // The walk meets the signalled event too, as it belongs to its own group, so it needs no Queue
  // of its own.
  for (EventRecord& member : gEvents) {
    if (member.group == event.group && (member.type & EVT_NOTIFY_SIGNAL)) Queue(member);
  }
}

// Runs the notifications above `floor`, highest priority first, and ends at that level.
void Dispatch(EFI_TPL floor) {
  while (true) {
    // Of several with equal priority this finds the first, so they run in the order of queueing.
    // The search starts afresh each round because a notification may queue or close other events.
    const auto next = std::ranges::max_element(gPending, {}, &EventRecord::tpl);
    if (next == gPending.end() || (*next)->tpl <= floor) break;
    EventRecord& event = **next;
    gPending.erase(next);
    // Cleared before the call, so that the function can signal its own event again. Otherwise Mark
    // would take it for already signalled and drop it.
    if (event.type & EVT_NOTIFY_SIGNAL) event.signalled = false;
    // A service that dispatches from within the function now uses this level as its floor, so only
    // higher priorities can interrupt it.
    gTpl = event.tpl;
    event.notify(&event, event.context);
  }
  gTpl = floor;
}

bool TakeSignal(EventRecord& event) {
  // The notification of a waiting event is its chance to signal itself. If the caller already runs
  // at the event's priority or above, it stays queued and the answer is "not yet".
  if (!event.signalled && (event.type & EVT_NOTIFY_WAIT)) {
    Queue(event);
    Dispatch(gTpl);
  }
  return std::exchange(event.signalled, false);
}

EFI_TPL EFIAPI RaiseTpl(EFI_TPL tpl) {
  if (tpl < gTpl || tpl > TPL_HIGH_LEVEL) Misuse("RaiseTPL to a lower or invalid level");
  return std::exchange(gTpl, tpl);
}

void EFIAPI RestoreTpl(EFI_TPL tpl) {
  if (tpl > gTpl || tpl < TPL_APPLICATION) Misuse("RestoreTPL to a higher or invalid level");
  Dispatch(tpl);
}

EFI_STATUS EFIAPI CreateEventEx(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, const EFI_GUID* group,
                                EFI_EVENT* event) {
  RequireTpl(TPL_NOTIFY, "CreateEvent");
  // EVT_TIMER goes with any of the kinds below, and a kind of zero is an event without a function.
  // The exit event is compared with its timer bit included, so it cannot be a timer.
  const UINT32 kind = type & ~EVT_TIMER;
  const bool notifies = kind == EVT_NOTIFY_WAIT || kind == EVT_NOTIFY_SIGNAL || type == EVT_SIGNAL_EXIT_BOOT_SERVICES;
  if (!event || (kind != 0 && !notifies)) return EFI_INVALID_PARAMETER;
  if (notifies && (!notify || (tpl != TPL_CALLBACK && tpl != TPL_NOTIFY))) return EFI_INVALID_PARAMETER;
  *event =
      &gEvents.emplace_front(EventRecord{type, tpl, notify, context, group ? std::optional(*group) : std::nullopt});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CreateEvent(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event) {
  return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

EFI_STATUS EFIAPI SetTimer(EFI_EVENT handle, EFI_TIMER_DELAY type, UINT64 ticks) {
  EventRecord* event = Find(handle);
  if (!event || !(event->type & EVT_TIMER) || type > TimerRelative) return EFI_INVALID_PARAMETER;
  // 50 ticks are 5 us, for example.
  const Duration delay = ticks == 0 && type == TimerPeriodic ? kTimerInterrupt : kTimerUnit * static_cast<INT64>(ticks);
  event->due = type == TimerCancel ? std::nullopt : std::optional(Now() + delay);
  event->period = type == TimerPeriodic ? delay : Duration{};
  // A relative timer of zero ticks is due at once and fires within this call, without waiting for
  // the clock to move.
  if (event->due == Now()) FireDueTimers();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SignalEvent(EFI_EVENT handle) {
  EventRecord* event = Find(handle);
  if (!event) return EFI_INVALID_PARAMETER;
  Mark(*event);
  // Runs what lies above the caller's priority. The rest waits until RestoreTpl lowers the level.
  Dispatch(gTpl);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CheckEvent(EFI_EVENT handle) {
  // Time passes before the lookup, because a timer that fires meanwhile may run a function that
  // closes this very event.
  Advance(kPollTime);
  EventRecord* event = Find(handle);
  if (!event || (event->type & EVT_NOTIFY_SIGNAL)) return EFI_INVALID_PARAMETER;
  return TakeSignal(*event) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI WaitForEvent(UINTN count, const EFI_EVENT* events, UINTN* index) {
  if (gTpl != TPL_APPLICATION) return EFI_UNSUPPORTED;
  if (count == 0 || !events) return EFI_INVALID_PARAMETER;
  while (true) {
    for (UINTN i = 0; i < count; ++i) {
      // Anything but EFI_NOT_READY ends the wait, errors included, and `index` then tells which
      // event it was.
      const EFI_STATUS status = CheckEvent(events[i]);
      if (status == EFI_NOT_READY) continue;
      if (index) *index = i;
      return status;
    }
    hardware::Idle();
  }
}

EFI_STATUS EFIAPI CloseEvent(EFI_EVENT handle) {
  EventRecord* event = Find(handle);
  if (!event) return EFI_INVALID_PARAMETER;
  // Without this, the next installation of the protocol would signal an event that is gone, which
  // Find punishes with Misuse.
  ForgetRegistrations(handle);
  gPending.remove(event);
  gEvents.remove_if([=](const EventRecord& record) { return &record == event; });
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stall(UINTN microseconds) {
  Advance(std::chrono::microseconds(microseconds));
  return EFI_SUCCESS;
}

}  // namespace

EFI_TPL Tpl() { return gTpl; }

void RequireTpl(EFI_TPL highest, const char* service) {
  if (gTpl > highest) Misuse(std::string(service) + " at task priority " + std::to_string(gTpl));
}

std::optional<Duration> NextTimerDue() {
  std::optional<Duration> next;
  for (const EventRecord& event : gEvents) {
    if (event.due && (!next || *event.due < *next)) next = event.due;
  }
  return next;
}

void FireDueTimers() {
  // From the back, so events that fall due together are queued in the order of their creation.
  // Mark only queues and runs nothing, so the list cannot change during the walk.
  for (auto event = gEvents.rbegin(); event != gEvents.rend(); ++event) {
    if (!event->due || *event->due > Now()) continue;
    // The next period counts from now and not from the missed time. A 10 ms timer that is found 25
    // ms late fires once, then again 10 ms from now.
    event->due = event->period == Duration{} ? std::nullopt : std::optional(Now() + event->period);
    Mark(*event);
  }
  if (!gPending.empty()) Dispatch(gTpl);
}

void ProvideEvents(EFI_BOOT_SERVICES& services) {
  services.RaiseTPL = RaiseTpl;
  services.RestoreTPL = RestoreTpl;
  services.CreateEvent = CreateEvent;
  services.CreateEventEx = CreateEventEx;
  services.SetTimer = SetTimer;
  services.SignalEvent = SignalEvent;
  services.CheckEvent = CheckEvent;
  services.WaitForEvent = WaitForEvent;
  services.CloseEvent = CloseEvent;
  services.Stall = Stall;
}

size_t Firmware::EventCount() const { return gEvents.size(); }

}  // namespace sim

// Events, timers and task priorities.
#include "platform/owners.h"
#include "tests/sim/conformance/checks.h"

namespace conformance {
namespace {

constexpr EFI_GUID kGroup = Guid("0C6D7E21-58B3-4A9F-8D14-E2F70A3B96C5");
constexpr UINTN kSeveralTimerInterrupts = 50'000;  // In microseconds.

// An event that notes its name and priority when it is notified, and then signals `then`.
struct Listener {
  Listener(Log& log, const char* name, EFI_TPL tpl, UINT32 type = EVT_NOTIFY_SIGNAL, const EFI_GUID* group = nullptr)
      : log(log), name(name) {
    if (group) {
      event.CreateInGroup(*group, tpl, Notify, this);
    } else {
      event.Create(type, tpl, Notify, this);
    }
  }

  static void EFIAPI Notify(EFI_EVENT, void* context) {
    const auto& self = *static_cast<Listener*>(context);
    self.log.Note("%a at %d", self.name, CurrentTpl());
    if (!self.then) return;
    self.then->event.Signal();
    self.log.Note("%a ends", self.name);
  }

  Log& log;
  const char* name;
  Listener* then = nullptr;
  Event event;
};

std::string HeldNotifications() {
  Log log;
  Listener first(log, "first", TPL_CALLBACK), second(log, "second", TPL_CALLBACK), closed(log, "closed", TPL_CALLBACK);
  Listener urgent(log, "urgent", TPL_NOTIFY);
  {
    const RaisedTpl raised(TPL_NOTIFY);
    for (Listener* listener : {&second, &closed, &first, &urgent, &second}) listener->event.Signal();
    closed.event.Close();
    log.Note("restore");
  }
  return log.Text();
}

std::string NestedNotifications() {
  Log log;
  Listener outer(log, "outer", TPL_CALLBACK), urgent(log, "urgent", TPL_NOTIFY), peer(log, "peer", TPL_CALLBACK);
  outer.then = &urgent;
  urgent.then = &peer;
  outer.event.Signal();
  return log.Text();
}

std::string Groups() {
  Log log;
  Listener older(log, "older", TPL_CALLBACK, EVT_NOTIFY_SIGNAL, &kGroup);
  Listener urgent(log, "urgent", TPL_NOTIFY, EVT_NOTIFY_SIGNAL, &kGroup);
  Listener newer(log, "newer", TPL_CALLBACK, EVT_NOTIFY_SIGNAL, &kGroup);
  older.event.Signal();
  return log.Text();
}

std::string Polling() {
  Log log;
  Listener waited(log, "asked", TPL_NOTIFY, EVT_NOTIFY_WAIT), signalled(log, "signalled", TPL_CALLBACK);
  log.Status(gBS->CheckEvent(waited.event.Get()));
  waited.event.Signal();
  log.Status(gBS->CheckEvent(waited.event.Get()));
  log.Status(gBS->CheckEvent(waited.event.Get()));
  log.Status(gBS->CheckEvent(signalled.event.Get()));
  return log.Text();
}

std::string Waiting() {
  Log log;
  Event idle, timer;
  idle.Create(0);
  timer.Create(EVT_TIMER);
  timer.SetTimer(TimerPeriodic, 20 * kTimerTicksPerMillisecond);
  const EFI_EVENT events[] = {idle.Get(), timer.Get()};
  const auto wait = [&](UINTN count) {
    UINTN index = 9;
    const EFI_STATUS status = gBS->WaitForEvent(count, events, &index);
    log.Note("%r %d", status, index);
  };
  wait(2);
  wait(2);
  wait(0);
  const RaisedTpl raised(TPL_CALLBACK);
  wait(2);
  return log.Text();
}

std::string WaitingInsideANotification() {
  static constexpr auto kWait = [](Log& log) {
    Listener peer(log, "peer", TPL_CALLBACK);
    peer.event.Signal();
    log.Note("lowering");
    const ApplicationTpl lowered;
    Event timer;
    timer.Create(EVT_TIMER);
    timer.SetTimer(TimerRelative, kTimerTicksPerMillisecond);
    const EFI_EVENT event = timer.Get();
    UINTN index = 0;
    log.Status(gBS->WaitForEvent(1, &event, &index));
  };
  Log log;
  Event event;
  event.Create(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void* context) EFIAPI { kWait(*static_cast<Log*>(context)); },
      &log);
  event.Signal();
  return log.Text();
}

std::string Timers() {
  Log log;
  constexpr UINT32 kType = EVT_TIMER | EVT_NOTIFY_SIGNAL;
  Listener periodic(log, "periodic", TPL_CALLBACK, kType), cancelled(log, "cancelled", TPL_CALLBACK, kType);
  const RaisedTpl raised(TPL_CALLBACK);
  periodic.event.SetTimer(TimerPeriodic, kTimerTicksPerMillisecond);
  cancelled.event.SetTimer(TimerRelative, kTimerTicksPerSecond);
  cancelled.event.SetTimer(TimerCancel, 0);
  gBS->Stall(kSeveralTimerInterrupts);
  // Many periods have passed, and what is already queued outlives the timer.
  periodic.event.SetTimer(TimerCancel, 0);
  log.Note("lowering");
  const ApplicationTpl lowered;
  return log.Text();
}

std::string TimerWithoutDelay() {
  Log log;
  Listener timer(log, "timer", TPL_CALLBACK, EVT_TIMER | EVT_NOTIFY_SIGNAL);
  timer.event.SetTimer(TimerRelative, 0);
  log.Note("set");
  return log.Text();
}

std::string RefusedEvents() {
  Log log;
  Event event;
  log.Status(event.Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, nullptr));
  log.Status(event.Create(EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT, TPL_CALLBACK, Listener::Notify));
  for (const EFI_TPL tpl : {EFI_TPL{0}, TPL_APPLICATION, TPL_HIGH_LEVEL}) {
    log.Status(event.Create(EVT_NOTIFY_SIGNAL, tpl, Listener::Notify));
  }
  event.Create(0);
  log.Status(event.SetTimer(TimerRelative, 1));
  return log.Text();
}

}  // namespace

std::vector<Check> EventChecks() {
  return {
      {"HeldNotifications", HeldNotifications, "restore; urgent at 16; second at 8; first at 8"},
      {"NestedNotifications", NestedNotifications, "outer at 8; urgent at 16; urgent ends; outer ends; peer at 8"},
      {"Groups", Groups, "urgent at 16; newer at 8; older at 8"},
      {"Polling", Polling, "asked at 16; Not Ready; Success; asked at 16; Not Ready; Invalid Parameter"},
      {"Waiting", Waiting, "Success 1; Success 1; Invalid Parameter 9; Unsupported 9"},
      {"WaitingInsideANotification", WaitingInsideANotification, "lowering; peer at 8; Success"},
      {"Timers", Timers, "lowering; periodic at 8"},
      {"TimerWithoutDelay", TimerWithoutDelay, "timer at 8; set"},
      {"RefusedEvents", RefusedEvents,
       "Invalid Parameter; Invalid Parameter; Invalid Parameter; Invalid Parameter; Invalid Parameter; "
       "Invalid Parameter"},
  };
}

}  // namespace conformance

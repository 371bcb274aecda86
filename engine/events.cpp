#include "engine/events.h"

void SignalProtocolGuid(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  if (!EFI_ERROR(InstallProtocol<void>(handle, nullptr, guid))) UninstallProtocol<void>(handle, nullptr, guid);
}

EFI_STATUS CreateTimerEvent(Event& event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type, UINT64 ticks,
                            EFI_TPL tpl) {
  EFI_STATUS status = event.Create(notify ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER, tpl, notify, context);
  if (!EFI_ERROR(status)) status = event.SetTimer(type, ticks);
  if (EFI_ERROR(status)) event.Close();
  return status;
}

void EFIAPI TimerSetFlagNotify(EFI_EVENT, void* flag) { *static_cast<volatile bool*>(flag) = true; }

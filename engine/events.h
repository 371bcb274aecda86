// Announcing milestones to other drivers, and timers.
#pragma once

#include "platform/owners.h"

// Installs `guid` on a new handle and removes it again, which fires every protocol notification registered for it.
void SignalProtocolGuid(const EFI_GUID& guid);

// Creates and arms a timer; `notify` may be null. After a failure `event` is closed.
EFI_STATUS CreateTimerEvent(Event& event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type, UINT64 ticks,
                            EFI_TPL tpl = TPL_CALLBACK);

// A notify function that sets the `volatile bool` which its context points to.
void EFIAPI TimerSetFlagNotify(EFI_EVENT event, void* flag);

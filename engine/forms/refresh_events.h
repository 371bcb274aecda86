// A driver has a question's value reloaded by signalling the event group that the question names.
#pragma once

#include "engine/records.h"

// A question for which the firmware has no event left is simply not refreshed.
void CreateRefreshEvent(const ControlPtr& question);

void CloseRefreshEvents();
void CloseRefreshEventsOf(EFI_HII_HANDLE hii_handle);

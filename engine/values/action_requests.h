// What a driver may ask for when its callback returns.
#pragma once

#include "engine/records.h"
#include "platform/uefi/hii_config.h"

// A reset, a save and an exit only ask the user. The others act on the page being shown.
void ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request);

// Save, and take back, the questions of a page and of all the pages that it leads to. The submit goes on after a
// failed write and returns the first error.
EFI_STATUS FormSubmit(PageId page);
void FormDiscard(PageId page);

// Steps of an entry that its files share.
#pragma once

#include "platform/uefi/base.h"

// What ended the session early: a failed preparation of the engine's data. EFI_SUCCESS otherwise.
inline EFI_STATUS gSessionStatus = EFI_SUCCESS;

// Builds the shared pages of an entry, each with its widgets, and the backdrop.
void BuildSessionPages();
// Releases the pages of an entry and their widgets, so that the next entry builds them afresh.
void ReleaseSessionPages();

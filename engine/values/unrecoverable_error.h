// The notice for a form set that exceeds the engine's limits.
#pragma once

#include "platform/uefi/base.h"

// Returns at once; the notice goes away by itself.
EFI_STATUS ShowUnrecoverableError(const CHAR16* text);

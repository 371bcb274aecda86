// Leaving setup: the engine's form state is torn down and the console is left blank.
#pragma once

#include "platform/uefi/base.h"

// Returns the status that it is given. Safe at any time, also before the setup data is loaded.
EFI_STATUS CleanupSetupEngine(EFI_STATUS status);

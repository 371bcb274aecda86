// The driver's entry: it loads the setup data, publishes the protocols and starts watching for consoles.
#pragma once

#include "platform/uefi/system_table.h"

// After a failure the firmware unloads the image, so nothing of it is left registered or allocated.
EFI_STATUS SetupEngineEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

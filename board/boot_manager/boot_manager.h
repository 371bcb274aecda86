// The board's boot manager: it gets the machine ready and then leaves every decision to the POST flow.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// Installs the BDS architectural protocol, which the firmware enters after the last driver.
EFI_STATUS BootManagerEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

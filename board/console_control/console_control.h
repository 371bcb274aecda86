// Provides console control, but not before the keyboards work: the password prompt runs when the protocol arrives.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS ConsoleControlEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

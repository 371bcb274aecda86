// The fast-boot driver: starts the option that "BootCurrent" names, with none of the front end's fall-backs.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS FastBootEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

// The pointer driver: turns the tablet's reports into screen positions and button codes.
//
// Changes wait in a queue and each Update takes one, so a click is seen whole however slowly the reader draws. Clicks
// and the wheel count only while the driver is open, not paused, and its pointer is not hidden.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS PointerEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

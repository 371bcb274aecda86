// Publishes the monitor's description (EDID), which the stock display driver keeps to itself. Without it the front end
// would fall back to 1024 x 768. Also starts the filter of mode_filter.h.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS DisplayEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

// Provides key-code input on the console-input handle, on top of the Simple Text Input Ex that is there.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS KeyCodeInputEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

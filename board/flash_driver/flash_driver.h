// The board's flash driver: checks that an update file is signed for this board and writes its image into the code
// flash. It is resident in the firmware and carried in every update file, and installs FLASH_PROTOCOL.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS FlashDriverEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

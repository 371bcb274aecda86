// The driver that serves the setup's pictures.
//
// A package is the raw section of the firmware file that has its GUID: for each picture a 16-bit id, a 32-bit size and
// that many bytes. tools/pictures.py makes ours from board/artwork/package/.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS ImageResourcesEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

// Publishes the board's setup forms, and answers for the store and the callbacks that they have.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS SetupFormsEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

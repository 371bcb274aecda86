// "BoardSetup" as a store behind config routing.
#pragma once

#include "platform/uefi/hii_config.h"

namespace board {

// The two members of the config access protocol. `driver` is the handle that carries it.
EFI_STATUS ExtractBoardStore(EFI_HANDLE driver, const CHAR16* request, const CHAR16** progress, CHAR16** results);
EFI_STATUS RouteBoardStore(const CHAR16* configuration, const CHAR16** progress);

// Makes the variable that operating systems read follow the stored settings.
void PublishAssetTag();

}  // namespace board

// Gives the text console the Cyrillic, Chinese, Japanese and Korean glyphs that the board's nine languages need.
// They are a package list in the raw section of the driver's file; tools/console_font.py makes it.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS ConsoleFontEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

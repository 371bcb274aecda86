// A plain keyboard on the screen for the board: letters, digits, space, backspace and enter, or the digits alone. It
// draws itself through the graphics output that its host gives it, reads the pointer through the pointer that its host
// hands it while the pointer lies over the keyboard, and types by putting keys in front of the console's keyboard.
//
// It does its work in the host's own pass: each time the host hands it the pointer it looks at the pointer once, so a
// press lights the key and the release over that key types it.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS OnScreenKeyboardEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

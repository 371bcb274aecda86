// Withholds the console's keys from every reader until a password and Enter have been typed.
#pragma once

#include <string_view>

#include "platform/uefi/base.h"

namespace board {

// Locking again replaces the password.
EFI_STATUS LockInput(std::u16string_view password);
bool IsInputLocked();

}  // namespace board

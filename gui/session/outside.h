// What the session entry calls in the flash utility, which lies in the update layer above this one and defines
// StartQyFlash.
#pragma once

#include "platform/uefi/base.h"

// The flash utility, instead of the first page or before the loop.
EFI_STATUS StartQyFlash(UINTN reserved1, UINTN reserved2, UINTN reserved3);

// Takes modes out of the display adapter's list. The graphical setup runs in the first mode that is 1024 wide, and the
// adapter lists 1024 x 600 before the 1024 x 768 that the pages are drawn for.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// When present, this variable names the modes to hide in place of 1024 x 600: a UINT16 width and height for each.
inline constexpr CHAR16 kHiddenModesName[] = u"HiddenDisplayModes";
inline constexpr EFI_GUID kHiddenModesGuid = Guid("A17E5D38-9C06-4B72-8F4D-E2B3906C51A8");

// Filters the first graphics output that a device installs from now on, before the consoles learn its mode numbers.
EFI_STATUS FilterDisplayModes();

}  // namespace board

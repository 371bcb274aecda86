// The driver that merges the pointing devices into one position on the screen.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kPointerDriverProtocolGuid = Guid("C7A7030C-C3D8-45EE-BED9-5D9E76762953");

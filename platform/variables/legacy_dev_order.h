// The variable that holds the priorities of the legacy boot devices.
#pragma once

#include "platform/uefi/base.h"

inline constexpr CHAR16 kLegacyDevOrderName[] = u"LegacyDevOrder";
inline constexpr EFI_GUID kLegacyDevOrderGuid = Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");

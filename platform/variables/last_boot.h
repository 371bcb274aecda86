// What the front end tells the fast-boot driver about the way in which this power-on boots.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kLastBootGuid = Guid("B540A530-6978-4DA7-91CB-7207D764D262");

// That driver's record of the last boot; deleted when a legacy boot comes back.
inline constexpr CHAR16 kLastBootName[] = u"LastBoot";

// Written, with this value, when the user boots from the boot menu.
inline constexpr CHAR16 kBbsPopupCalledName[] = u"BbsPopupCalled";
inline constexpr UINT32 kBbsPopupCalledValue = 0x55AA55AA;

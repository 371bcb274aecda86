// The note that the board leaves when it finds its CMOS settings lost.
#pragma once

#include "platform/uefi/base.h"

inline constexpr CHAR16 kCmosFailureName[] = u"REZSfailflag";
inline constexpr EFI_GUID kCmosFailureGuid = Guid("C89DC9C7-5105-472C-A743-B1621E142B41");

struct CMOS_FAILURE_VARIABLE {
  UINT8 unused_0;
  UINT8 unacknowledged;  // 1 until the user has answered the notice.
};
static_assert(sizeof(CMOS_FAILURE_VARIABLE) == 2);

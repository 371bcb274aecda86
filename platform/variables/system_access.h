// One byte each, and hidden from operating systems.
#pragma once

#include "platform/uefi/base.h"

// Written once the access level is known: 1 for restricted access, 0 for full.
inline constexpr CHAR16 kSystemAccessName[] = u"SystemAccess";
inline constexpr EFI_GUID kSystemAccessGuid = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");

// When it is not zero, no policy skips the power-on password.
inline constexpr CHAR16 kCheckUserPasswordName[] = u"CheckUserPSW";
inline constexpr EFI_GUID kCheckUserPasswordGuid = Guid("EF08280A-BC68-491B-AB3B-592562DAE583");

// The board's own form set, as far as the front end knows its way around in it.
#pragma once

#include "platform/uefi/ifr.h"

inline constexpr EFI_GUID kBoardFormsetGuid = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");

namespace board_form {

inline constexpr EFI_FORM_ID kRoot = 10001;
inline constexpr EFI_FORM_ID kFavorites = 10003;
inline constexpr EFI_FORM_ID kMain = 10004;
inline constexpr EFI_FORM_ID kTabs[] = {kFavorites, kMain, 10009, 10010, 10013, 10015, 10017, 10018};
inline constexpr EFI_FORM_ID kSecondRoot = 10019;

}  // namespace board_form

// Under the form set's GUID. Its first byte is 1 while secure boot is switched on.
inline constexpr CHAR16 kSecureBootSetupName[] = u"SecureBootSetup";

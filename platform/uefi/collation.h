// Comparing and matching text without regard to case.
#pragma once

#include "platform/uefi/base.h"

// The same table under its older GUID lists three-letter language codes.
inline constexpr EFI_GUID kUnicodeCollation1ProtocolGuid = Guid("1D85CD7F-F43D-11D2-9A0C-0090273FC14D");

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A4C751FC-23AE-4C3E-92E9-4964CF63F349");
  using Self = EFI_UNICODE_COLLATION_PROTOCOL;

  INTN(EFIAPI* StriColl)(Self* self, const CHAR16* first, const CHAR16* second);
  BOOLEAN(EFIAPI* MetaiMatch)(Self* self, const CHAR16* text, const CHAR16* pattern);
  void(EFIAPI* StrLwr)(Self* self, CHAR16* text);
  void(EFIAPI* StrUpr)(Self* self, CHAR16* text);
  void* FatToStr;
  void* StrToFat;
  const CHAR8* SupportedLanguages;
};
static_assert(sizeof(EFI_UNICODE_COLLATION_PROTOCOL) == 56);

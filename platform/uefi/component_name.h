// The names that a driver gives itself and the controllers that it manages.
#pragma once

#include "platform/uefi/base.h"

// The same table under its older GUID takes three-letter language codes.
inline constexpr EFI_GUID kComponentName1ProtocolGuid = Guid("107A772C-D5E1-11D4-9A46-0090273FC14D");

// The names stay the driver's.
struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14");
  using Self = EFI_COMPONENT_NAME2_PROTOCOL;

  EFI_STATUS(EFIAPI* GetDriverName)(Self* self, const CHAR8* language, const CHAR16** name);
  EFI_STATUS(EFIAPI* GetControllerName)
  (Self* self, EFI_HANDLE controller, EFI_HANDLE child, const CHAR8* language, const CHAR16** name);
  const CHAR8* SupportedLanguages;
};

// Lets a driver that drew over the boot logo say so, so that the operating system does not take it for still shown.
#pragma once

#include "platform/uefi/base.h"

struct LOGO_STATUS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("73905351-EB4D-4637-A83B-D1BF6C1C48EB");

  EFI_STATUS(EFIAPI* InvalidateBootLogo)();
};

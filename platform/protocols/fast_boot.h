// The driver that boots what was booted last time, without the other devices having been started.
#pragma once

#include "platform/uefi/base.h"

struct FAST_BOOT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("30CB7768-ECDE-445A-BAAC-665445095522");

  // Returns only when that fails, or the program ends.
  EFI_STATUS(EFIAPI* Launch)();
};

// The boot manager, which the firmware enters once it has dispatched every driver.
#pragma once

#include "platform/uefi/base.h"

struct EFI_BDS_ARCH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("665E3FF6-46CC-11D4-9A38-0090273FC14D");

  void(EFIAPI* Entry)(EFI_BDS_ARCH_PROTOCOL* self);
};

// Installed without an interface once no third-party code may change system management mode any more.
inline constexpr EFI_GUID kDxeSmmReadyToLockProtocolGuid = Guid("60FF8964-E906-41D0-AFED-F241E974E08E");

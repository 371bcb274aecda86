// Which chipset the board has, and the bus behind which it sits.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr UINT8 kChipsetBusUnknown = 0xFF;

struct CHIPSET_IDENTITY {
  UINT16 VendorId;
  UINT16 DeviceId;
  UINT8 Bus;
};
static_assert(sizeof(CHIPSET_IDENTITY) == 6 && offsetof(CHIPSET_IDENTITY, Bus) == 4);

struct CHIPSET_INFORMATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB");

  EFI_STATUS(EFIAPI* GetIdentity)(CHIPSET_IDENTITY* identity);
};
static_assert(sizeof(CHIPSET_INFORMATION_PROTOCOL) == 8);

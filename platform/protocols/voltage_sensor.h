// A voltage that the monitor chip does not see: the memory's supply, measured by a sensor of its own.
#pragma once

#include "platform/uefi/base.h"

struct VOLTAGE_SENSOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF");

  EFI_STATUS(EFIAPI* Read)(UINT32* millivolts);
};
static_assert(sizeof(VOLTAGE_SENSOR_PROTOCOL) == 8);

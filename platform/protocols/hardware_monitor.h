// The board's hardware-monitor chip, reached register by register in its banks: the fans' duty curves are programmed
// there. The members before Read are the chip driver's own.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct HARDWARE_MONITOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6903637D-EDB3-4B98-A0C3-D4AC7E878BC3");

  void* reserved[4];
  EFI_STATUS(EFIAPI* Read)(UINT8 bank, UINT8 register_index, UINT8* value);
  EFI_STATUS(EFIAPI* Write)(UINT8 bank, UINT8 register_index, UINT8 value);
};
static_assert(offsetof(HARDWARE_MONITOR_PROTOCOL, Read) == 32 && offsetof(HARDWARE_MONITOR_PROTOCOL, Write) == 40);

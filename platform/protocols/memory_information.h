// What the memory driver learnt from each slot's module.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct MEMORY_MODULE_RECORD {
  CHAR16 Name[52];  // Terminated unless full.
  UINT64 SizeMb;
  UINT64 SpeedMhz;
};
static_assert(sizeof(MEMORY_MODULE_RECORD) == 120 && offsetof(MEMORY_MODULE_RECORD, SizeMb) == 104);

struct MEMORY_INFORMATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7");

  // Fails for an empty slot.
  EFI_STATUS(EFIAPI* GetModule)(UINTN slot, MEMORY_MODULE_RECORD* record);
};
static_assert(sizeof(MEMORY_INFORMATION_PROTOCOL) == 8);

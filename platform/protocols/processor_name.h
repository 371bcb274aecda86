// The processor's marketing name, as the processor reports it.
#pragma once

#include "platform/uefi/base.h"

struct PROCESSOR_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF");

  // The name of processor `index`: ASCII, terminated, owned by the driver.
  EFI_STATUS(EFIAPI* GetName)(UINTN index, const CHAR8** name);
};
static_assert(sizeof(PROCESSOR_NAME_PROTOCOL) == 8);

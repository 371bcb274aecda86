// A driver that has a picture to show during POST, and something to do once it is on the screen.
#pragma once

#include "platform/uefi/base.h"

struct POST_BITMAP_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8FE545E5-DCA9-4D52-BFCD-8F13E717015F");

  EFI_STATUS(EFIAPI* Proceed)(POST_BITMAP_PROTOCOL* self);
  // The image stays the driver's.
  EFI_STATUS(EFIAPI* GetImage)(POST_BITMAP_PROTOCOL* self, const UINT8** image, UINTN* size, UINTN* x, UINTN* y);
};

// Lets other drivers add their pictures to the logo screen.
#pragma once

#include "platform/protocols/post_services.h"

struct OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("170E13C0-BF1B-4218-871D-2ABDC6F887BC");

  // Fails when there is no picture with that number. The caller frees *image, a BMP or JPEG file.
  EFI_STATUS(EFIAPI* GetImage)
  (OEM_BADGING_PROTOCOL* self, UINT32* instance, UINT32* format, UINT8** image, UINTN* size, ImageAlignment* alignment,
   UINTN* x, UINTN* y);
};

// The driver that holds the setup's pictures, in packages named by GUIDs. Its functions take no interface pointer.
#pragma once

#include "platform/uefi/base.h"

struct IMAGE_RESOURCE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DE97C321-8C29-4AA7-8543-18F4C3949A18");

  void* Reserved0[16];
  // A package's pictures can be read between these two calls.
  EFI_STATUS(EFIAPI* OpenPackage)(const EFI_GUID* package);
  // `data` is a PNG, BMP or JPEG file, and stays the provider's.
  EFI_STATUS(EFIAPI* GetImage)(const EFI_GUID* package, UINT16 id, const void** data, UINTN* size);
  EFI_STATUS(EFIAPI* ClosePackage)(const EFI_GUID* package);
  // The same for a picture that is frame `index` of an animation.
  EFI_STATUS(EFIAPI* GetFrame)
  (const EFI_GUID* package, UINT16 id, UINTN frame_count, UINTN index, const void** data, UINTN* size);
};
static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, GetImage) == 0x88 &&
              offsetof(IMAGE_RESOURCE_PROTOCOL, GetFrame) == 0x98);

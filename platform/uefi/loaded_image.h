// What the firmware knows of a loaded image, and devices that supply images without a file system.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/system_table.h"

inline constexpr UINT32 EFI_LOADED_IMAGE_PROTOCOL_REVISION = 0x1000;

struct EFI_LOADED_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("5B1B31A1-9562-11D2-8E3F-00A0C969723B");

  UINT32 Revision;
  EFI_HANDLE ParentHandle;
  EFI_SYSTEM_TABLE* SystemTable;
  EFI_HANDLE DeviceHandle;
  EFI_DEVICE_PATH_PROTOCOL* FilePath;  // Relative to DeviceHandle.
  void* Reserved;
  UINT32 LoadOptionsSize;
  void* LoadOptions;
  void* ImageBase;
  UINT64 ImageSize;
  EFI_MEMORY_TYPE ImageCodeType;
  EFI_MEMORY_TYPE ImageDataType;
  EFI_STATUS(EFIAPI* Unload)(EFI_HANDLE image);
};
static_assert(sizeof(EFI_LOADED_IMAGE_PROTOCOL) == 96 && offsetof(EFI_LOADED_IMAGE_PROTOCOL, ImageBase) == 64);

// Its interface is the whole device path that the image was loaded from.
inline constexpr EFI_GUID kLoadedImageDevicePathProtocolGuid = Guid("BC62157E-3E33-4FEC-9920-2D3B36D750DF");

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("56EC3091-954C-11D2-8E3F-00A0C969723B");

  EFI_STATUS(EFIAPI* LoadFile)
  (EFI_LOAD_FILE_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN boot_policy, UINTN* size, void* buffer);
};

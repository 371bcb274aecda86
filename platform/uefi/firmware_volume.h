// Firmware volumes: the files of the flash image and their sections.
#pragma once

#include "platform/uefi/base.h"

using EFI_FV_FILETYPE = UINT8;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FFS_PAD = 0xF0;

using EFI_SECTION_TYPE = UINT8;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_ALL = 0x00;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_VERSION = 0x14;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;  // The data starts with a GUID.
inline constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;

using EFI_FV_ATTRIBUTES = UINT64;
using EFI_FV_FILE_ATTRIBUTES = UINT32;

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("220E73B6-6BDB-4413-8405-B974B108619A");
  using Self = EFI_FIRMWARE_VOLUME2_PROTOCOL;

  EFI_STATUS(EFIAPI* GetVolumeAttributes)(const Self* self, EFI_FV_ATTRIBUTES* attributes);
  void* SetVolumeAttributes;
  // Both readers allocate from the pool when *buffer is null.
  EFI_STATUS(EFIAPI* ReadFile)
  (const Self* self, const EFI_GUID* file, void** buffer, UINTN* size, EFI_FV_FILETYPE* type,
   EFI_FV_FILE_ATTRIBUTES* attributes, UINT32* authentication_status);
  EFI_STATUS(EFIAPI* ReadSection)
  (const Self* self, const EFI_GUID* file, EFI_SECTION_TYPE type, UINTN instance, void** buffer, UINTN* size,
   UINT32* authentication_status);
  void* WriteFile;
  // `key` is KeySize bytes, zeroed to start a search.
  EFI_STATUS(EFIAPI* GetNextFile)
  (const Self* self, void* key, EFI_FV_FILETYPE* type, EFI_GUID* file, EFI_FV_FILE_ATTRIBUTES* attributes, UINTN* size);
  UINT32 KeySize;
  EFI_HANDLE ParentHandle;
  void* GetInfo;
  void* SetInfo;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME2_PROTOCOL) == 80 && offsetof(EFI_FIRMWARE_VOLUME2_PROTOCOL, KeySize) == 48);

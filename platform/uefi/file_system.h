// File systems, their files and what can be asked about them.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/system_table.h"

inline constexpr UINT64 EFI_FILE_MODE_READ = 0x1;
inline constexpr UINT64 EFI_FILE_MODE_WRITE = 0x2;
inline constexpr UINT64 EFI_FILE_MODE_CREATE = 0x8000000000000000;

inline constexpr UINT64 EFI_FILE_READ_ONLY = 0x01;
inline constexpr UINT64 EFI_FILE_HIDDEN = 0x02;
inline constexpr UINT64 EFI_FILE_SYSTEM = 0x04;
inline constexpr UINT64 EFI_FILE_DIRECTORY = 0x10;
inline constexpr UINT64 EFI_FILE_ARCHIVE = 0x20;

inline constexpr UINT64 EFI_FILE_PROTOCOL_REVISION = 0x00010000;
inline constexpr UINT64 EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_REVISION = 0x00010000;

struct EFI_FILE_PROTOCOL {
  using Self = EFI_FILE_PROTOCOL;

  UINT64 Revision;
  EFI_STATUS(EFIAPI* Open)(Self* self, Self** file, const CHAR16* name, UINT64 mode, UINT64 attributes);
  EFI_STATUS(EFIAPI* Close)(Self* self);
  EFI_STATUS(EFIAPI* Delete)(Self* self);                           // Also closes.
  EFI_STATUS(EFIAPI* Read)(Self* self, UINTN* size, void* buffer);  // A directory yields one EFI_FILE_INFO.
  EFI_STATUS(EFIAPI* Write)(Self* self, UINTN* size, const void* buffer);
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, UINT64* position);
  EFI_STATUS(EFIAPI* SetPosition)(Self* self, UINT64 position);
  EFI_STATUS(EFIAPI* GetInfo)(Self* self, const EFI_GUID* type, UINTN* size, void* buffer);
  EFI_STATUS(EFIAPI* SetInfo)(Self* self, const EFI_GUID* type, UINTN size, const void* buffer);
  EFI_STATUS(EFIAPI* Flush)(Self* self);
};
static_assert(sizeof(EFI_FILE_PROTOCOL) == 88);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("964E5B22-6459-11D2-8E39-00A0C969723B");

  UINT64 Revision;
  EFI_STATUS(EFIAPI* OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
};

struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid = Guid("09576E92-6D3F-11D2-8E39-00A0C969723B");

  UINT64 Size;  // Of this record with its name.
  UINT64 FileSize;
  UINT64 PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  UINT64 Attribute;
  CHAR16 FileName[1];  // Runs on to its terminator.
};
static_assert(offsetof(EFI_FILE_INFO, FileName) == 80);

struct EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid = Guid("09576E93-6D3F-11D2-8E39-00A0C969723B");

  UINT64 Size;  // Of this record with its label.
  BOOLEAN ReadOnly;
  UINT64 VolumeSize;
  UINT64 FreeSpace;
  UINT32 BlockSize;
  CHAR16 VolumeLabel[1];  // Runs on to its terminator.
};
static_assert(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) == 36);

// The information of this type is the terminated label alone.
inline constexpr EFI_GUID kFileSystemVolumeLabelGuid = Guid("DB47D7D3-FE81-11D3-9A35-0090273FC14D");

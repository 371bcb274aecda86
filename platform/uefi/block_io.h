// Disks: by block, by byte, and what the drive says of itself.
#pragma once

#include "platform/uefi/base.h"

struct EFI_BLOCK_IO_MEDIA {
  UINT32 MediaId;
  BOOLEAN RemovableMedia;
  BOOLEAN MediaPresent;
  BOOLEAN LogicalPartition;
  BOOLEAN ReadOnly;
  BOOLEAN WriteCaching;
  UINT32 BlockSize;
  UINT32 IoAlign;
  EFI_LBA LastBlock;
};
static_assert(offsetof(EFI_BLOCK_IO_MEDIA, BlockSize) == 12 && offsetof(EFI_BLOCK_IO_MEDIA, LastBlock) == 24);

inline constexpr UINT64 EFI_BLOCK_IO_PROTOCOL_REVISION = 0x00010000;

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("964E5B21-6459-11D2-8E39-00A0C969723B");
  using Self = EFI_BLOCK_IO_PROTOCOL;

  UINT64 Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* ReadBlocks)(Self* self, UINT32 media_id, EFI_LBA first, UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* WriteBlocks)(Self* self, UINT32 media_id, EFI_LBA first, UINTN size, const void* buffer);
  EFI_STATUS(EFIAPI* FlushBlocks)(Self* self);
};
static_assert(sizeof(EFI_BLOCK_IO_PROTOCOL) == 48);

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("CE345171-BA0B-11D2-8E4F-00A0C969723B");
  using Self = EFI_DISK_IO_PROTOCOL;

  UINT64 Revision;
  EFI_STATUS(EFIAPI* ReadDisk)(Self* self, UINT32 media_id, UINT64 offset, UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* WriteDisk)(Self* self, UINT32 media_id, UINT64 offset, UINTN size, const void* buffer);
};
static_assert(sizeof(EFI_DISK_IO_PROTOCOL) == 24);

inline constexpr EFI_GUID kDiskInfoIdeInterfaceGuid = Guid("5E948FE3-26D3-42B5-AF17-610287188DEC");
inline constexpr EFI_GUID kDiskInfoScsiInterfaceGuid = Guid("08F74BAA-EA36-41D9-9521-21A70F8780BC");
inline constexpr EFI_GUID kDiskInfoUsbInterfaceGuid = Guid("CB871572-C11A-47B5-B492-675EAFA77727");
inline constexpr EFI_GUID kDiskInfoAhciInterfaceGuid = Guid("9E498932-4ABC-45AF-A34D-0247787BE7C6");
inline constexpr EFI_GUID kDiskInfoNvmeInterfaceGuid = Guid("3AB14680-5D3F-4A4D-BCDC-CC380018C7F7");

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D432A67F-14DC-484B-B3BB-3F0291849327");
  using Self = EFI_DISK_INFO_PROTOCOL;

  EFI_GUID Interface;  // Decides the format of the data below.
  EFI_STATUS(EFIAPI* Inquiry)(Self* self, void* data, UINT32* size);
  EFI_STATUS(EFIAPI* Identify)(Self* self, void* data, UINT32* size);
  EFI_STATUS(EFIAPI* SenseData)(Self* self, void* data, UINT32* size, UINT8* count);
  EFI_STATUS(EFIAPI* WhichIde)(Self* self, UINT32* channel, UINT32* device);
};
static_assert(sizeof(EFI_DISK_INFO_PROTOCOL) == 48);

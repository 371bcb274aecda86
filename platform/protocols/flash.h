// The flash driver that every update image carries, as the flash utility reaches it, and the layout of an update file.
//
// The driver installs FLASH_PROTOCOL. The utility hands `Check` and `Flash` the whole update file and no length:
// the file says its own length in its FLASH_CAPSULE_HEADER.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

// The firmware file of the flash driver, in the running firmware and in every update image.
inline constexpr EFI_GUID kFlashDriverFileGuid = Guid("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A");

#pragma pack(push, 1)

// Owned by the flash driver. Before a check it describes the running firmware; after one, the checked file.
struct FLASH_IMAGE_INFO {
  UINT8 reserved[25];
  const CHAR8* version_major;  // "40"
  const CHAR8* version_minor;  // "08"
  UINT8 reserved2[8];
  const CHAR8* date;  // "04/13/2018"
  UINT8 reserved3[4];
  UINT32* mode;      // The utility stores kFlashMode here before every Check and Flash.
  UINT32* progress;  // Counts down while Flash runs.
  const CHAR8* model;
  const CHAR8* error;  // Why Flash failed; meaningful only then.
};
static_assert(offsetof(FLASH_IMAGE_INFO, version_major) == 25 && offsetof(FLASH_IMAGE_INFO, version_minor) == 33);
static_assert(offsetof(FLASH_IMAGE_INFO, date) == 49 && offsetof(FLASH_IMAGE_INFO, mode) == 61);
static_assert(offsetof(FLASH_IMAGE_INFO, progress) == 69 && offsetof(FLASH_IMAGE_INFO, model) == 77);
static_assert(offsetof(FLASH_IMAGE_INFO, error) == 85);

#pragma pack(pop)

inline constexpr UINT32 kFlashMode = 0x40101;
// The third argument of Check and Flash.
inline constexpr UINTN kFlashBlockArgument = 16;

// Called while Flash writes, each time the progress counter has moved; and by Check, which is handed one that does
// nothing.
using FLASH_PROGRESS = UINTN(EFIAPI*)();

struct FLASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("87D4C966-0B3D-486B-8D53-E5D1C9D82E40");
  using Self = FLASH_PROTOCOL;

  UINT64 reserved;
  FLASH_IMAGE_INFO* info;
  // Both answer 0 when they succeed.
  UINTN(EFIAPI* Flash)(const void* file, FLASH_PROGRESS progress, UINTN block);
  UINTN(EFIAPI* Check)(const void* file, FLASH_PROGRESS callback, UINTN block, Self* self);
};
static_assert(sizeof(FLASH_PROTOCOL) == 32 && offsetof(FLASH_PROTOCOL, Check) == 24);

#pragma pack(push, 1)

// An update file may start with this. It counts only when `file_length` is the length of the whole file.
struct FLASH_CAPSULE_HEADER {
  static constexpr EFI_GUID kGuid = Guid("4A3CA68B-7723-48FB-803D-578CC1FEC44D");

  EFI_GUID guid;
  UINT8 unread[8];
  UINT32 file_length;
  UINT16 image_offset;  // Where the firmware image starts, from the start of the file.
};
static_assert(sizeof(FLASH_CAPSULE_HEADER) == 30 && offsetof(FLASH_CAPSULE_HEADER, image_offset) == 28);

// This board's update files hold, between the header and the firmware image, what the image is and a signature:
//
//   0    FLASH_CAPSULE_HEADER, then 2 zero bytes
//   32   the Ed25519 signature (64 bytes) of everything from `identity` to the end of the file
//   96   UPDATE_IDENTITY
//   160  the firmware image, `image_length` bytes: the whole code flash
//
// tools/update_image.py writes this layout.
struct UPDATE_IDENTITY {
  static constexpr CHAR8 kMagic[8] = {'Q', 'Y', 'U', 'P', 'D', 'A', 'T', 'E'};

  CHAR8 magic[8];
  CHAR8 model[24];  // ASCII, NUL-padded, like the texts below.
  CHAR8 version_major[4];
  CHAR8 version_minor[4];
  CHAR8 date[12];  // "MM/DD/YYYY"
  UINT32 image_length;
  UINT8 reserved[8];
};
static_assert(sizeof(UPDATE_IDENTITY) == 64);

struct SIGNED_UPDATE_HEADER {
  FLASH_CAPSULE_HEADER capsule;
  UINT8 padding[2];
  UINT8 signature[64];
  UPDATE_IDENTITY identity;
};
static_assert(offsetof(SIGNED_UPDATE_HEADER, signature) == 32 && offsetof(SIGNED_UPDATE_HEADER, identity) == 96);
static_assert(sizeof(SIGNED_UPDATE_HEADER) == 160);

#pragma pack(pop)

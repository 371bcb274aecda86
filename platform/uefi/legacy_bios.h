// The compatibility module that boots operating systems through a PC BIOS, and its table of boot devices.
#pragma once

#include "platform/uefi/device_path.h"

// Any lower value of BootPriority is a rank.
inline constexpr UINT16 BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr UINT16 BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr UINT16 BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr UINT16 BBS_IGNORE_ENTRY = 0xFFFF;

#pragma pack(push, 1)

struct REAL_MODE_POINTER {
  UINT16 Offset;
  UINT16 Segment;

  constexpr EFI_PHYSICAL_ADDRESS Address() const { return EFI_PHYSICAL_ADDRESS{Segment} * 16 + Offset; }
};

struct BBS_TABLE {
  UINT16 BootPriority;
  UINT32 Bus;
  UINT32 Device;
  UINT32 Function;
  UINT8 Class;
  UINT8 SubClass;
  REAL_MODE_POINTER MfgString;
  UINT16 DeviceType;
  UINT16 StatusFlags;
  REAL_MODE_POINTER BootHandler;
  REAL_MODE_POINTER DescString;  // To a terminated ASCII text.
  UINT32 InitPerReserved;
  REAL_MODE_POINTER AdditionalHandlers[4];
  UINT8 AssignedDriveNumber;
  REAL_MODE_POINTER DriveParameterTables[2];
  EFI_HANDLE DeviceHandle;  // In the two fields that are left to the BIOS vendor.
};
static_assert(sizeof(BBS_TABLE) == 69 && offsetof(BBS_TABLE, DeviceType) == 20);
static_assert(offsetof(BBS_TABLE, DescString) == 28 && offsetof(BBS_TABLE, AssignedDriveNumber) == 52);

// One IDE channel.
struct HDD_INFO {
  UINT16 Status;
  UINT32 Bus;
  UINT32 Device;
  UINT32 Function;
  UINT16 CommandBaseAddress;
  UINT16 ControlBaseAddress;
  UINT16 BusMasterAddress;
  UINT8 HddIrq;
  UINT16 IdentifyDrive[2][256];  // Master, then slave.
};
static_assert(sizeof(HDD_INFO) == 1045);

// In the path of a block device that is reached through an option ROM.
struct BIOS_DRIVE_DEVICE_PATH {
  static constexpr UINT8 kType = BBS_DEVICE_PATH;
  static constexpr UINT8 kSubType = 0x09;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT8 Bus;
  UINT8 Device;
  UINT8 Function;
  UINT64 DriveNumber;
};
static_assert(sizeof(BIOS_DRIVE_DEVICE_PATH) == 15);

#pragma pack(pop)

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D");
  using Self = EFI_LEGACY_BIOS_PROTOCOL;

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  // Tries the devices by their priorities. `option` may be null.
  EFI_STATUS(EFIAPI* LegacyBoot)(Self* self, const BBS_BBS_DEVICE_PATH* option, UINT32 options_size, void* options);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS(EFIAPI* GetBbsInfo)
  (Self* self, UINT16* channel_count, HDD_INFO** channels, UINT16* device_count, BBS_TABLE** devices);
  void* ShadowAllLegacyOproms;
  void* PrepareToBootEfi;
  void* GetLegacyRegion;
  void* CopyLegacyRegion;
  void* BootUnconventionalDevice;
};
static_assert(offsetof(EFI_LEGACY_BIOS_PROTOCOL, GetBbsInfo) == 48);

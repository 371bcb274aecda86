// The nodes of a device path. They lie at any alignment; platform/device_path.h reads them safely.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT8 HARDWARE_DEVICE_PATH = 0x01;
inline constexpr UINT8 HW_PCI_DP = 0x01;
inline constexpr UINT8 HW_MEMMAP_DP = 0x03;
inline constexpr UINT8 HW_VENDOR_DP = 0x04;
inline constexpr UINT8 HW_CONTROLLER_DP = 0x05;

inline constexpr UINT8 ACPI_DEVICE_PATH = 0x02;
inline constexpr UINT8 ACPI_DP = 0x01;
inline constexpr UINT8 ACPI_EXTENDED_DP = 0x02;
inline constexpr UINT8 ACPI_ADR_DP = 0x03;

inline constexpr UINT8 MESSAGING_DEVICE_PATH = 0x03;
inline constexpr UINT8 MSG_ATAPI_DP = 0x01;
inline constexpr UINT8 MSG_SCSI_DP = 0x02;
inline constexpr UINT8 MSG_FIBRECHANNEL_DP = 0x03;
inline constexpr UINT8 MSG_1394_DP = 0x04;
inline constexpr UINT8 MSG_USB_DP = 0x05;
inline constexpr UINT8 MSG_I2O_DP = 0x06;
inline constexpr UINT8 MSG_INFINIBAND_DP = 0x09;
inline constexpr UINT8 MSG_VENDOR_DP = 0x0A;
inline constexpr UINT8 MSG_MAC_ADDR_DP = 0x0B;
inline constexpr UINT8 MSG_IPv4_DP = 0x0C;
inline constexpr UINT8 MSG_IPv6_DP = 0x0D;
inline constexpr UINT8 MSG_UART_DP = 0x0E;
inline constexpr UINT8 MSG_USB_CLASS_DP = 0x0F;
inline constexpr UINT8 MSG_USB_WWID_DP = 0x10;
inline constexpr UINT8 MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
inline constexpr UINT8 MSG_SATA_DP = 0x12;
inline constexpr UINT8 MSG_ISCSI_DP = 0x13;
inline constexpr UINT8 MSG_NVME_NAMESPACE_DP = 0x17;
inline constexpr UINT8 MSG_URI_DP = 0x18;

inline constexpr UINT8 MEDIA_DEVICE_PATH = 0x04;
inline constexpr UINT8 MEDIA_HARDDRIVE_DP = 0x01;
inline constexpr UINT8 MEDIA_CDROM_DP = 0x02;
inline constexpr UINT8 MEDIA_VENDOR_DP = 0x03;
inline constexpr UINT8 MEDIA_FILEPATH_DP = 0x04;
inline constexpr UINT8 MEDIA_PROTOCOL_DP = 0x05;
inline constexpr UINT8 MEDIA_PIWG_FW_FILE_DP = 0x06;
inline constexpr UINT8 MEDIA_PIWG_FW_VOL_DP = 0x07;

inline constexpr UINT8 BBS_DEVICE_PATH = 0x05;
inline constexpr UINT8 BBS_BBS_DP = 0x01;

inline constexpr UINT8 END_DEVICE_PATH_TYPE = 0x7F;
inline constexpr UINT8 END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
inline constexpr UINT8 END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

inline constexpr UINT8 MBR_TYPE_PCAT = 0x01;
inline constexpr UINT8 MBR_TYPE_EFI_PARTITION_TABLE_HEADER = 0x02;
inline constexpr UINT8 NO_DISK_SIGNATURE = 0x00;
inline constexpr UINT8 SIGNATURE_TYPE_MBR = 0x01;
inline constexpr UINT8 SIGNATURE_TYPE_GUID = 0x02;

inline constexpr UINT16 BBS_TYPE_FLOPPY = 0x01;
inline constexpr UINT16 BBS_TYPE_HARDDRIVE = 0x02;
inline constexpr UINT16 BBS_TYPE_CDROM = 0x03;
inline constexpr UINT16 BBS_TYPE_PCMCIA = 0x04;
inline constexpr UINT16 BBS_TYPE_USB = 0x05;
inline constexpr UINT16 BBS_TYPE_EMBEDDED_NETWORK = 0x06;
inline constexpr UINT16 BBS_TYPE_BEV = 0x80;
inline constexpr UINT16 BBS_TYPE_UNKNOWN = 0xFF;

// The ACPI id of the device "PNPxxxx".
constexpr UINT32 PnpId(UINT16 product) { return UINT32{product} << 16 | 0x41D0; }

#pragma pack(push, 1)

struct EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("09576E91-6D3F-11D2-8E39-00A0C969723B");

  UINT8 Type;
  UINT8 SubType;
  UINT8 Length[2];  // Of the whole node, low byte first.
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

struct PCI_DEVICE_PATH {
  static constexpr UINT8 kType = HARDWARE_DEVICE_PATH;
  static constexpr UINT8 kSubType = HW_PCI_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT8 Function;
  UINT8 Device;
};
static_assert(sizeof(PCI_DEVICE_PATH) == 6);

struct MEMMAP_DEVICE_PATH {
  static constexpr UINT8 kType = HARDWARE_DEVICE_PATH;
  static constexpr UINT8 kSubType = HW_MEMMAP_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT32 MemoryType;
  EFI_PHYSICAL_ADDRESS StartingAddress;
  EFI_PHYSICAL_ADDRESS EndingAddress;
};
static_assert(sizeof(MEMMAP_DEVICE_PATH) == 24);

struct ACPI_HID_DEVICE_PATH {
  static constexpr UINT8 kType = ACPI_DEVICE_PATH;
  static constexpr UINT8 kSubType = ACPI_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT32 HID;
  UINT32 UID;
};
static_assert(sizeof(ACPI_HID_DEVICE_PATH) == 12);

struct ATAPI_DEVICE_PATH {
  static constexpr UINT8 kType = MESSAGING_DEVICE_PATH;
  static constexpr UINT8 kSubType = MSG_ATAPI_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT8 PrimarySecondary;
  UINT8 SlaveMaster;
  UINT16 Lun;
};
static_assert(sizeof(ATAPI_DEVICE_PATH) == 8);

struct SCSI_DEVICE_PATH {
  static constexpr UINT8 kType = MESSAGING_DEVICE_PATH;
  static constexpr UINT8 kSubType = MSG_SCSI_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT16 Pun;
  UINT16 Lun;
};
static_assert(sizeof(SCSI_DEVICE_PATH) == 8);

struct USB_DEVICE_PATH {
  static constexpr UINT8 kType = MESSAGING_DEVICE_PATH;
  static constexpr UINT8 kSubType = MSG_USB_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT8 ParentPortNumber;
  UINT8 InterfaceNumber;
};
static_assert(sizeof(USB_DEVICE_PATH) == 6);

struct USB_CLASS_DEVICE_PATH {
  static constexpr UINT8 kType = MESSAGING_DEVICE_PATH;
  static constexpr UINT8 kSubType = MSG_USB_CLASS_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT16 VendorId;
  UINT16 ProductId;
  UINT8 DeviceClass;
  UINT8 DeviceSubClass;
  UINT8 DeviceProtocol;
};
static_assert(sizeof(USB_CLASS_DEVICE_PATH) == 11);

// Followed by the serial number, in UTF-16.
struct USB_WWID_DEVICE_PATH {
  static constexpr UINT8 kType = MESSAGING_DEVICE_PATH;
  static constexpr UINT8 kSubType = MSG_USB_WWID_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT16 InterfaceNumber;
  UINT16 VendorId;
  UINT16 ProductId;
};
static_assert(sizeof(USB_WWID_DEVICE_PATH) == 10);

struct SATA_DEVICE_PATH {
  static constexpr UINT8 kType = MESSAGING_DEVICE_PATH;
  static constexpr UINT8 kSubType = MSG_SATA_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT16 HBAPortNumber;
  UINT16 PortMultiplierPortNumber;
  UINT16 Lun;
};
static_assert(sizeof(SATA_DEVICE_PATH) == 10);

struct MAC_ADDR_DEVICE_PATH {
  static constexpr UINT8 kType = MESSAGING_DEVICE_PATH;
  static constexpr UINT8 kSubType = MSG_MAC_ADDR_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT8 MacAddress[32];
  UINT8 IfType;
};
static_assert(sizeof(MAC_ADDR_DEVICE_PATH) == 37);

struct HARDDRIVE_DEVICE_PATH {
  static constexpr UINT8 kType = MEDIA_DEVICE_PATH;
  static constexpr UINT8 kSubType = MEDIA_HARDDRIVE_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT32 PartitionNumber;
  UINT64 PartitionStart;
  UINT64 PartitionSize;
  UINT8 Signature[16];
  UINT8 MBRType;
  UINT8 SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

struct CDROM_DEVICE_PATH {
  static constexpr UINT8 kType = MEDIA_DEVICE_PATH;
  static constexpr UINT8 kSubType = MEDIA_CDROM_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT32 BootEntry;
  UINT64 PartitionStart;
  UINT64 PartitionSize;
};
static_assert(sizeof(CDROM_DEVICE_PATH) == 24);

// Followed by a terminated ASCII description.
struct BBS_BBS_DEVICE_PATH {
  static constexpr UINT8 kType = BBS_DEVICE_PATH;
  static constexpr UINT8 kSubType = BBS_BBS_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT16 DeviceType;
  UINT16 StatusFlag;
};
static_assert(sizeof(BBS_BBS_DEVICE_PATH) == 8);

#pragma pack(pop)

// These have no padding anyway, and unpacked their GUID can be passed by reference.

struct VENDOR_DEVICE_PATH {
  static constexpr UINT8 kType = HARDWARE_DEVICE_PATH;
  static constexpr UINT8 kSubType = HW_VENDOR_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID Guid;
};
static_assert(sizeof(VENDOR_DEVICE_PATH) == 20);

struct MEDIA_VENDOR_DEVICE_PATH {
  static constexpr UINT8 kType = MEDIA_DEVICE_PATH;
  static constexpr UINT8 kSubType = MEDIA_VENDOR_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID Guid;
};
static_assert(sizeof(MEDIA_VENDOR_DEVICE_PATH) == 20);

struct MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  static constexpr UINT8 kType = MEDIA_DEVICE_PATH;
  static constexpr UINT8 kSubType = MEDIA_PIWG_FW_FILE_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvFileName;
};
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20);

struct MEDIA_FW_VOL_DEVICE_PATH {
  static constexpr UINT8 kType = MEDIA_DEVICE_PATH;
  static constexpr UINT8 kSubType = MEDIA_PIWG_FW_VOL_DP;

  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvName;
};
static_assert(sizeof(MEDIA_FW_VOL_DEVICE_PATH) == 20);

// Both functions return pool memory.
struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8B843E20-8132-4852-90CC-551A4E4A7F1C");

  CHAR16*(EFIAPI* ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL* node, BOOLEAN display_only,
                                           BOOLEAN allow_shortcuts);
  CHAR16*(EFIAPI* ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN display_only,
                                           BOOLEAN allow_shortcuts);
};

// A legacy device goes by the text that its option ROM gives or, failing that, by its connection and its kind.

#include "boot/options/disk_size.h"
#include "boot/options/legacy_devices.h"
#include "engine/text/hii_strings.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/usb.h"
#include "resources/string_ids.h"

namespace {

constexpr size_t kMaxNameLength = 50;

using Name = std::optional<std::u16string>;

template <typename... Arguments>
std::u16string Text(EFI_STRING_ID format, const Arguments&... arguments) {
  return Format(EngineText(format), arguments...);
}

std::u16string ReadRealModeText(EFI_PHYSICAL_ADDRESS address) {
  std::u16string text;
  while (text.size() < kMaxNameLength) {
    const char16_t character = hardware::ReadPhysical8(address + text.size());
    if (character == 0) break;
    text.push_back(character);
  }
  return text;
}

// The table starts with the floppy drive; then each IDE channel has two entries.
bool IsSerialAta(const BbsInfo& bbs, size_t index) {
  constexpr size_t kSerialAtaCapabilities = 76;
  constexpr UINT16 kNotReported = 0xFFFF;
  constexpr UINT16 kSignallingSpeeds = 0x0006;
  if (index == 0 || (index - 1) / 2 >= bbs.channels.size()) return false;
  const UINT16 capabilities = bbs.channels[(index - 1) / 2].IdentifyDrive[(index - 1) % 2][kSerialAtaCapabilities];
  return capabilities != kNotReported && (capabilities & kSignallingSpeeds) != 0;
}

Name AtapiName(ByteReader in, bool serial) {
  constexpr EFI_STRING_ID kPositions[] = {str::kPrimaryMaster, str::kPrimarySlave, str::kSecondaryMaster,
                                          str::kSecondarySlave};
  const size_t channel = in.U8();
  const size_t position = channel * 2 + in.U8();
  if (serial) return Text(str::kSataPort, position);
  return position < std::size(kPositions) ? Name(Text(kPositions[position])) : std::nullopt;
}

std::u16string UsbClassName(UINT8 device_class) {
  switch (device_class) {
    case USB_CLASS_PHYSICAL: return Text(str::kUsbPhysicalDevice, device_class);
    case USB_CLASS_MASS_STORAGE: return Text(str::kUsbMassStorageDevice, device_class);
    default: return Text(str::kUsbClassDevice, device_class);
  }
}

std::u16string MacAddressName(ByteReader in) {
  constexpr size_t kEthernetAddressSize = 6;
  std::string address;
  for (const uint8_t byte : in.Take(kEthernetAddressSize)) {
    address += FormatAscii(address.empty() ? "%02X" : ":%02X", byte);
  }
  return Text(str::kMacAddressDevice, address);
}

// A field of a node, by its offset from the node's start; 0 if the node is too short.
template <typename T>
T Field(const PathNode& node, size_t offset) {
  return ReadAt<T>(node.bytes, offset).value_or(0);
}

Name ConnectionName(const PathNode& node, bool serial_ata) {
  if (node.type != MESSAGING_DEVICE_PATH) return std::nullopt;
  switch (node.subtype) {
    case MSG_ATAPI_DP: return AtapiName(ByteReader(node.Data()), serial_ata);
    case MSG_SCSI_DP: return Text(str::kScsiDevice, Field<UINT16>(node, 4), Field<UINT16>(node, 6));  // Target, LUN
    case MSG_FIBRECHANNEL_DP:  // World-wide name, LUN
      return Text(str::kFibreChannelDevice, Field<UINT64>(node, 8), Field<UINT64>(node, 16));
    case MSG_1394_DP: return Text(str::kIeee1394Device);
    case MSG_USB_DP: return Text(str::kUsbPort, Field<UINT8>(node, offsetof(USB_DEVICE_PATH, ParentPortNumber)));
    case MSG_I2O_DP: return Text(str::kI2oDevice, Field<UINT32>(node, 4));                 // Target
    case MSG_INFINIBAND_DP: return Text(str::kInfiniBandDevice, Field<UINT64>(node, 40));  // Device
    case MSG_VENDOR_DP: return Text(str::kVendorDevice);
    case MSG_MAC_ADDR_DP: return MacAddressName(ByteReader(node.Data()));
    case MSG_IPv4_DP: return Text(str::kIpv4Device, Field<UINT16>(node, 12));  // Local port
    case MSG_IPv6_DP: return Text(str::kIpv6Device, Field<UINT16>(node, 36));  // Local port
    case MSG_UART_DP: return Text(str::kUartDevice, Field<UINT64>(node, 8));   // Baud rate
    case MSG_USB_CLASS_DP: return UsbClassName(Field<UINT8>(node, offsetof(USB_CLASS_DEVICE_PATH, DeviceClass)));
    case MSG_DEVICE_LOGICAL_UNIT_DP: return Text(str::kUsbLogicalDevice, Field<UINT8>(node, 4));  // LUN
    case MSG_SATA_DP: return Text(str::kSataDevice, Field<UINT16>(node, offsetof(SATA_DEVICE_PATH, HBAPortNumber)));
    case MSG_ISCSI_DP: return Text(str::kIscsiDevice, Field<UINT64>(node, 8));  // LUN
    default: return std::nullopt;
  }
}

// The connection nearest to the device decides.
std::u16string GetBbsDevicePathName(const BbsInfo& bbs, size_t index) {
  Name name;
  for (const PathNode& node : PathNodes(PathOfHandle(bbs.devices[index].DeviceHandle))) {
    if (Name nearer = ConnectionName(node, IsSerialAta(bbs, index))) name = std::move(nearer);
  }
  return name ? *name : Text(str::kUnknownLegacyDevice);
}

EFI_STRING_ID KindName(UINT16 device_type) {
  switch (device_type) {
    case BBS_TYPE_FLOPPY: return str::kLegacyFloppy;
    case BBS_TYPE_HARDDRIVE: return str::kLegacyHardDisk;
    case BBS_TYPE_CDROM: return str::kLegacyOpticalDrive;
    case BBS_TYPE_USB: return str::kLegacyUsb;
    case BBS_TYPE_EMBEDDED_NETWORK: return str::kLegacyNetwork;
    case BBS_TYPE_BEV: return str::kLegacyBootEntryVector;
    default: return str::kUnknownLegacyDevice;
  }
}

// A disk that only an option ROM drives has no handle in the table, but may be a block device through that ROM.
Bytes DiskPathOf(const BBS_TABLE& device) {
  const Bytes own = PathOfHandle(device.DeviceHandle);
  if (!own.empty() || device.DeviceType == BBS_TYPE_CDROM) return own;
  for (const EFI_HANDLE handle : HandlesWith(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    const Bytes path = PathOfHandle(handle);
    const auto drive = FindNode<BIOS_DRIVE_DEVICE_PATH>(path);
    if (drive && drive->Bus == device.Bus && drive->Device == device.Device && drive->Function == device.Function &&
        drive->DriveNumber == device.AssignedDriveNumber) {
      return path;
    }
  }
  return {};
}

}  // namespace

std::u16string GetLegacyDeviceName(const BbsInfo& bbs, size_t index) {
  const BBS_TABLE& device = bbs.devices[index];
  const EFI_PHYSICAL_ADDRESS description = device.DescString.Address();
  std::u16string name = description != 0
                            ? ReadRealModeText(description)
                            : Format(u"%s %s", GetBbsDevicePathName(bbs, index), Text(KindName(device.DeviceType)));
  if (const auto size = GetDevicePathSizeText(DiskPathOf(device))) {
    return Format(u"%s %s ", WithoutTrailingBlanks(name), *size).substr(0, kMaxNameLength - 1);
  }
  return name.substr(0, kMaxNameLength);
}

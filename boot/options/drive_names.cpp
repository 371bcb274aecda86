#include "boot/options/drive_names.h"

#include "boot/options/disk_size.h"
#include "boot/options/option_list.h"
#include "engine/device_names.h"
#include "platform/device_path.h"
#include "platform/partition_path.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/pci.h"

namespace {

constexpr size_t kLongestModelName = 99;

// Counted from 0; the labels on the board count from 1.
using Port = UINT32;
constexpr Port kM2Connector = 4;

constexpr UINT16 kChipsetVendor = 0x1022;
constexpr UINT16 kChipsetControllers[] = {0x43B5, 0x43B6, 0x43B7, 0x43B8, 0x43C8};
constexpr Port kChipsetPorts[] = {0, 1, kM2Connector, 5, 2, 3, 6, 7};
constexpr UINT16 kProcessorControllers[] = {0x7901, 0x7904};
constexpr UINT8 kIntegratedControllerDevice = 0x11;
constexpr UINT8 kSecondIdeFunction = 5;

struct PciIdentity {
  UINT16 vendor;
  UINT16 device;
};

std::u16string GetDriveModelName(EFI_HANDLE disk) {
  auto name = GetDiskControllerName(disk);
  for (EFI_HANDLE above = disk; !name && (above = HandleAbove(above, EFI_DEVICE_PATH_PROTOCOL::kGuid));) {
    name = GetDiskControllerName(above, disk);
  }
  return WithoutTrailingBlanks(name.value_or(u"").substr(0, kLongestModelName));
}

std::optional<PciIdentity> ReadControllerIdentity(EFI_HANDLE disk) {
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(NearestHandle(PathOfHandle(disk), EFI_PCI_IO_PROTOCOL::kGuid));
  alignas(UINT32) PciIdentity identity{};
  if (!pci || EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint32, 0, 1, &identity))) return std::nullopt;
  return identity;
}

// How the board's connectors are wired to the channels of its SATA controllers.
std::optional<Port> PortOfChannel(const PCI_DEVICE_PATH& at, PciIdentity identity, UINT32 channel) {
  const auto with_m2_on = [=](UINT32 m2_channel) { return channel == m2_channel ? kM2Connector : channel; };
  if (at.Device == kIntegratedControllerDevice && at.Function == 0) return with_m2_on(1);
  if (at.Device != 0) return std::nullopt;
  if (at.Function == 1 && identity.vendor == kChipsetVendor &&
      std::ranges::count(kChipsetControllers, identity.device) && channel < std::size(kChipsetPorts)) {
    return kChipsetPorts[channel];
  }
  if (std::ranges::count(kProcessorControllers, identity.device)) {
    if (at.Function == 0) return with_m2_on(1);
    if (at.Function == 2) return with_m2_on(3);
  }
  return std::nullopt;
}

std::optional<Port> GetSataPortIndex(EFI_HANDLE disk) {
  std::optional<PCI_DEVICE_PATH> controller;
  UINT8 bus_kind = 0;
  for (const PathNode& node : PathNodes(PathOfHandle(disk))) {
    if (const auto pci = node.As<PCI_DEVICE_PATH>()) controller = pci;
    if (node.type == MESSAGING_DEVICE_PATH) bus_kind = node.subtype;
  }
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  UINT32 channel = 0;
  UINT32 device = 0;
  if (!controller || !info || EFI_ERROR(info->WhichIde(info, &channel, &device))) return std::nullopt;
  if (bus_kind == MSG_NVME_NAMESPACE_DP) return std::nullopt;
  if (bus_kind == MSG_ATAPI_DP) return channel + 2 * device + (controller->Function == kSecondIdeFunction ? 4 : 0);
  const auto identity = ReadControllerIdentity(disk);
  return identity ? PortOfChannel(*controller, *identity, channel) : std::nullopt;
}

std::u16string BuildDriveOptionName(Bytes file_path, const std::u16string& description) {
  const DevicePath full_path = ExpandHardDriveShortForm(file_path);
  if (!NearestHandle(full_path.AsBytes(), EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    return Format(u"%s (Drive not present)", description);
  }
  const EFI_HANDLE disk = GetParentDiskHandle(NearestHandle(full_path.AsBytes(), EFI_BLOCK_IO_PROTOCOL::kGuid));
  if (!disk) return description;

  const std::u16string model = GetDriveModelName(disk);
  const auto port = GetSataPortIndex(disk);
  if (!port) return model.empty() ? description : Format(u"%s (%s)", description, model);
  if (*port == kM2Connector) return Format(u"%s (M.2: %s)", description, model);
  return Format(u"%s (SATA6G_%d: %s)", description, *port + 1, model);
}

}  // namespace

void RenameDriveBootOptions() {
  for (BOOT_OPTION_ENTRY& option : gBootOptionList.options) {
    const auto nodes = PathNodes(option.file_path);
    if (nodes.empty() || !nodes.front().As<HARDDRIVE_DEVICE_PATH>()) continue;
    option.description = BuildDriveOptionName(option.file_path, option.description);
  }
}

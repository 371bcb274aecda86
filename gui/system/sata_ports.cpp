#include "gui/system/sata_ports.h"

#include <algorithm>
#include <vector>

#include "gui/system/board_profile.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/protocols/chipset_information.h"
#include "platform/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/pci.h"

namespace {

constexpr UINT32 kM2Entry = kSataPortCount - 1;

// CPUID 0x80000001: family and model in EAX, the package in the top bits of EBX.
constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kSignatureMask = 0x0FFF0F00;
constexpr UINT32 kPackageShift = 28;
constexpr UINT32 kDesktopPackage = 2;
constexpr UINT32 kNoPackage = 0;  // The virtual board's processor reports none.

struct PciSlot {
  UINT8 device;
  UINT8 function;
  bool operator==(const PciSlot&) const = default;
};

// Where the processor's own SATA controller and the root port of the chipset sit, and which of the controller's ports
// leads to the M.2 connector.
struct ProcessorWiring {
  UINT32 signature;
  UINT32 package;
  PciSlot sata;
  PciSlot chipset_root_port;
  UINT32 m2_port;
  bool on_root_bus;  // The controller is a device of bus 0, whose mode can be read there.
};

// No slot and no port: the virtual board has neither a chipset behind a root port nor an M.2 connector.
constexpr PciSlot kNoSlot = {0xFF, 0xFF};
constexpr UINT32 kNoPort = UINT32_MAX;

constexpr ProcessorWiring kProcessorWirings[] = {
    {0x660F00, kDesktopPackage, {17, 0}, {2, 4}, 1, true},
    {0x800F00, kDesktopPackage, {8, 1}, {1, 3}, 3, false},
    {0x810F00, kDesktopPackage, {8, 2}, {1, 2}, 1, false},
    // The virtual board: its processor model, and the AHCI controller of its q35 chipset at 00:1F.2.
    {0x060F00, kNoPackage, {31, 2}, kNoSlot, kNoPort, true},
};

constexpr UINT16 kChipsetVendor = 0x1022;
constexpr UINT16 kChipsetDevices[] = {0x43B0, 0x43B1, 0x43B2, 0x43B3, 0x43C6};
constexpr PciSlot kChipsetSata = {0, 1};
// The board's connector, counted from 1, of each channel of the chipset's controller.
constexpr UINT32 kChipsetConnectors[] = {1, 2, 5, 6, 3, 4, 7, 8};

constexpr UINT32 kPciSubclassOffset = 0x0A;
constexpr UINT8 kSubclassIde = 0x01;
constexpr UINT8 kSecondIdeFunction = 5;
constexpr UINT32 kSecondIdePorts = 4;

// IDENTIFY words.
constexpr size_t kIdentifySize = 512;
constexpr size_t kModelWord = 27;
constexpr size_t kModelWords = 20;
constexpr size_t kSectorCountWord = 60;
constexpr size_t kCommandSetWord = 83;
constexpr UINT16 kLongAddresses = 1 << 10;
constexpr size_t kLongSectorCountWord = 100;
constexpr size_t kSectorSizeInfoWord = 106;
constexpr UINT16 kSectorSizeValid = 1 << 14;
constexpr UINT16 kSectorSizeInvalid = 1 << 15;
constexpr UINT16 kLongLogicalSectors = 1 << 12;
constexpr size_t kLogicalSectorWordsWord = 117;
constexpr UINT16 kAtapiDevice = 1 << 15;
constexpr UINT64 kDefaultSectorSize = 512;
constexpr UINT64 kBytesPerGigabyte = 1'000'000'000;
constexpr UINT64 kBytesPerMegabyte = 1'000'000;

CHAR16* gSataTexts = nullptr;  // kSataPortCount texts of kSataTextLength characters.

CHAR16* EntryText(UINT32 entry) { return gSataTexts + entry * kSataTextLength; }

void SetEntry(UINT32 entry, std::u16string_view prefix, std::u16string_view device) {
  const std::u16string text = kNameColour + std::u16string(prefix) + kDeviceColour + std::u16string(device);
  CHAR16* to = EntryText(entry);
  const size_t kept = std::min(text.size(), kSataTextLength - 1);
  std::copy_n(text.begin(), kept, to);
  std::fill(to + kept, to + kSataTextLength, u'\0');
}

std::u16string EntryPrefix(UINT32 entry) { return entry == kM2Entry ? u"M.2: " : Format(u"SATA6G_%d: ", entry + 1); }

const ProcessorWiring* ProcessorOfThisBoard() {
  const auto id = hardware::Cpuid(kExtendedSignatureLeaf);
  const auto found = std::ranges::find_if(kProcessorWirings, [&id](const ProcessorWiring& wiring) {
    return wiring.signature == (id.eax & kSignatureMask) && wiring.package == id.ebx >> kPackageShift;
  });
  return found == std::end(kProcessorWirings) ? nullptr : found;
}

std::optional<UINT8> ReadSubclass(UINT8 bus, PciSlot slot) {
  auto* root_bridge = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
  UINT8 subclass = 0;
  if (!root_bridge || EFI_ERROR(root_bridge->Pci.Read(
                          root_bridge, EfiPciWidthUint8,
                          RootBridgePciAddress(bus, slot.device, slot.function, kPciSubclassOffset), 1, &subclass))) {
    return std::nullopt;
  }
  return subclass;
}

// The bus of a chipset that this board knows.
std::optional<UINT8> ChipsetBus() {
  auto* chipset = LocateProtocol<CHIPSET_INFORMATION_PROTOCOL>();
  CHIPSET_IDENTITY identity{};
  if (!chipset || EFI_ERROR(chipset->GetIdentity(&identity))) return std::nullopt;
  if (identity.VendorId != kChipsetVendor || !std::ranges::count(kChipsetDevices, identity.DeviceId)) {
    return std::nullopt;
  }
  if (identity.Bus == kChipsetBusUnknown) return std::nullopt;
  return identity.Bus;
}

// A drive in a USB enclosure may sit behind the chipset too, on no port of the board.
bool IsExternalStoragePort(const std::vector<PathNode>& nodes) {
  return std::ranges::any_of(nodes, [](const PathNode& node) { return node.Is(MESSAGING_DEVICE_PATH, MSG_USB_DP); });
}

struct DrivePlace {
  bool behind_chipset;
  UINT8 controller_function;
  UINT8 subclass;
};

std::optional<DrivePlace> PlaceOf(const std::vector<PathNode>& nodes, const ProcessorWiring& wiring) {
  std::optional<PCI_DEVICE_PATH> root_node;
  std::optional<PCI_DEVICE_PATH> controller;
  for (const PathNode& node : nodes) {
    const auto pci = node.As<PCI_DEVICE_PATH>();
    if (!pci) continue;
    if (!root_node) root_node = pci;
    controller = pci;
  }
  if (!root_node) return std::nullopt;
  const PciSlot slot = {root_node->Device, root_node->Function};
  if (slot == wiring.chipset_root_port && !IsExternalStoragePort(nodes)) {
    const auto bus = ChipsetBus();
    const auto subclass = bus ? ReadSubclass(*bus, kChipsetSata) : std::nullopt;
    if (!subclass) return std::nullopt;
    return DrivePlace{true, controller->Function, *subclass};
  }
  if (slot == wiring.sata) {
    const auto subclass = wiring.on_root_bus ? ReadSubclass(0, wiring.sata) : std::nullopt;
    return DrivePlace{false, controller->Function, subclass.value_or(0)};
  }
  return std::nullopt;
}

// The entry of the drive on (channel, device), if the board lists that port.
std::optional<UINT32> EntryOf(const DrivePlace& place, const ProcessorWiring& wiring, UINT32 channel, UINT32 device) {
  UINT32 port = channel;
  if (place.subclass == kSubclassIde) {
    port = 2 * channel + device;
    if (port == 1 || port == 2) port = 3 - port;
    if (place.controller_function == kSecondIdeFunction) port += kSecondIdePorts;
  } else if (place.behind_chipset) {
    if (channel >= std::size(kChipsetConnectors)) return std::nullopt;
    port = kChipsetConnectors[channel] - 1;
  }
  if (!place.behind_chipset && port == wiring.m2_port) return kM2Entry;
  // Only the M.2 port reaches the M.2 entry; a port beyond the listed ones is not shown.
  return port < kM2Entry ? std::optional(port) : std::nullopt;
}

void ListDrive(EFI_HANDLE handle, const ProcessorWiring& wiring) {
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
  const auto place = info ? PlaceOf(PathNodes(PathOfHandle(handle)), wiring) : std::nullopt;
  UINT32 channel = 0;
  UINT32 device = 0;
  if (!place || EFI_ERROR(info->WhichIde(info, &channel, &device))) return;
  const auto entry = EntryOf(*place, wiring, channel, device);
  alignas(UINT16) UINT8 identify[kIdentifySize] = {};
  UINT32 size = sizeof(identify);
  if (!entry || EFI_ERROR(info->Identify(info, identify, &size))) return;
  if (const auto text = DescribeAtaDrive(BytesAt(identify, std::min<size_t>(size, sizeof(identify))))) {
    SetEntry(*entry, EntryPrefix(*entry), *text);
  }
}

}  // namespace

std::optional<std::u16string> DescribeAtaDrive(Bytes identify) {
  if (identify.size() < kIdentifySize) return std::nullopt;
  const auto word = [identify](size_t index) { return ReadAt<UINT16>(identify, 2 * index).value_or(0); };
  const auto words = [&word](size_t index, size_t count) {
    UINT64 value = 0;
    for (size_t i = count; i-- > 0;) value = value << 16 | word(index + i);
    return value;
  };

  // The model is padded with blanks, which are cut so that the size follows the name; a byte that cannot be shown
  // becomes a blank.
  std::string model;
  for (size_t i = 0; i < kModelWords; ++i) {
    const UINT16 pair = word(kModelWord + i);
    for (const UINT8 byte : {static_cast<UINT8>(pair >> 8), static_cast<UINT8>(pair)}) {
      model.push_back(byte >= ' ' && byte <= '~' ? static_cast<char>(byte) : ' ');
    }
  }
  model.erase(model.find_last_not_of(' ') + 1);
  if (word(0) & kAtapiDevice) return Format(u"%a ATAPI", model);

  const UINT64 sectors =
      word(kCommandSetWord) & kLongAddresses ? words(kLongSectorCountWord, 4) : words(kSectorCountWord, 2);
  const UINT16 size_info = word(kSectorSizeInfoWord);
  const bool long_sectors =
      (size_info & (kSectorSizeValid | kSectorSizeInvalid)) == kSectorSizeValid && (size_info & kLongLogicalSectors);
  const UINT64 sector_size = long_sectors ? words(kLogicalSectorWordsWord, 2) * 2 : kDefaultSectorSize;
  // The firmware has no 128-bit division; a drive of more than 2^64 bytes shows the largest size.
  const UINT64 bytes = sector_size && sectors > UINT64_MAX / sector_size ? UINT64_MAX : sectors * sector_size;
  // A disk too small to show a tenth of a gigabyte shows its megabytes, not "0.0GB".
  if (bytes < kBytesPerGigabyte / 10) return Format(u"%a (%dMB)", model, bytes / kBytesPerMegabyte);
  const UINT64 whole = bytes / kBytesPerGigabyte;
  const UINT64 tenth = bytes % kBytesPerGigabyte / (kBytesPerGigabyte / 10);
  return Format(u"%a (%d.%dGB)", model, whole, tenth);
}

void BuildSataPortTexts() {
  if (gSataTexts) return;
  void* block = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, kSataPortCount * kSataTextLength * sizeof(CHAR16), &block))) {
    return;
  }
  gSataTexts = static_cast<CHAR16*>(block);
  for (UINT32 entry = 0; entry < kSataPortCount; ++entry) SetEntry(entry, EntryPrefix(entry), u"N/A");

  const ProcessorWiring* wiring = ProcessorOfThisBoard();
  if (!wiring) return;
  for (const EFI_HANDLE handle : HandlesWith(EFI_DISK_INFO_PROTOCOL::kGuid)) ListDrive(handle, *wiring);
}

EFI_STATUS GetSataPortText(UINT32 port, CHAR16** text) {
  if (!text) return EFI_INVALID_PARAMETER;
  *text = gSataTexts && port < kSataPortCount ? EntryText(port) : nullptr;
  return *text ? EFI_SUCCESS : EFI_NOT_FOUND;
}

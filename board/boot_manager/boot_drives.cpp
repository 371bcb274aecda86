#include "board/boot_manager/boot_drives.h"

#include <algorithm>

#include "board/settings/board_variable.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/global_variables.h"

namespace board {
namespace {

struct AtaIdentity {
  uint16_t before_model[27];
  char model[40];  // The two characters of each word are swapped.
  uint16_t after_model[209];
};
static_assert(sizeof(AtaIdentity) == 512);

struct ScsiInquiry {
  uint8_t before_vendor[8];
  char vendor[8];
  char product[16];
  uint8_t after_product[64];
};
static_assert(sizeof(ScsiInquiry) == 96);

// A drive pads its texts with blanks, and may put anything in them.
std::string Tidy(std::span<const char> field) {
  std::string text;
  for (const char c : field) {
    if (c > ' ' && c <= '~') {
      text.push_back(c);
    } else if (!text.empty() && text.back() != ' ') {
      text.push_back(' ');
    }
  }
  if (text.ends_with(' ')) text.pop_back();
  return text;
}

std::string AtaModel(EFI_DISK_INFO_PROTOCOL* info) {
  AtaIdentity identity{};
  UINT32 size = sizeof(identity);
  if (EFI_ERROR(info->Identify(info, &identity, &size))) return {};
  for (size_t i = 0; i < sizeof(identity.model); i += 2) std::swap(identity.model[i], identity.model[i + 1]);
  return Tidy(identity.model);
}

std::string ScsiModel(EFI_DISK_INFO_PROTOCOL* info) {
  ScsiInquiry inquiry{};
  UINT32 size = sizeof(inquiry);
  if (EFI_ERROR(info->Inquiry(info, &inquiry, &size))) return {};
  const std::string vendor = Tidy(inquiry.vendor);
  const std::string product = Tidy(inquiry.product);
  return product.starts_with(vendor) ? product : FormatAscii("%a %a", vendor, product);
}

std::string Model(const DevicePath& drive) {
  const EFI_HANDLE handle = NearestHandle(drive.AsBytes(), EFI_DISK_INFO_PROTOCOL::kGuid);
  if (!handle) return {};
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
  const bool is_ata = info->Interface == kDiskInfoAhciInterfaceGuid || info->Interface == kDiskInfoIdeInterfaceGuid;
  return is_ata ? AtaModel(info) : ScsiModel(info);
}

bool IsOnUsb(const DevicePath& path) { return FindNode<USB_DEVICE_PATH>(path.AsBytes()).has_value(); }

// Names need no translation: they are made of the socket's label and the drive's own words.
std::u16string DriveName(const DevicePath& drive) {
  std::u16string socket = IsOnUsb(drive) ? u"USB" : u"UEFI";
  if (const auto sata = FindNode<SATA_DEVICE_PATH>(drive.AsBytes()))
    socket = Format(u"SATA %d", sata->HBAPortNumber + 1);
  const std::string model = Model(drive);
  return model.empty() ? socket : Format(u"%s: %a", socket, model);
}

// The path of a volume without its partition nodes.
DevicePath DriveOf(Bytes volume) {
  DevicePath drive;
  for (const PathNode& node : PathNodes(volume)) {
    if (node.type == MEDIA_DEVICE_PATH) break;
    drive.AppendNode(node.type, node.subtype, node.Data());
  }
  return drive;
}

bool HasDefaultLoader(EFI_HANDLE volume) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (!file_system || EFI_ERROR(file_system->OpenVolume(file_system, &root))) return false;
  EFI_FILE_PROTOCOL* loader = nullptr;
  const bool found = !EFI_ERROR(root->Open(root, &loader, EFI_REMOVABLE_MEDIA_FILE_NAME, EFI_FILE_MODE_READ, 0));
  if (found) loader->Close(loader);
  root->Close(root);
  return found;
}

DriveKind KindOf(const DevicePath& path) {
  if (IsOnUsb(path)) return DriveKind::Usb;
  return FindNode<SATA_DEVICE_PATH>(path.AsBytes()) ? DriveKind::Sata : DriveKind::Other;
}

}  // namespace

std::vector<BootDrive> FindBootDrives() {
  std::vector<BootDrive> drives;
  std::vector<DevicePath> seen;
  for (const EFI_HANDLE volume : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const Bytes path = PathOfHandle(volume);
    const DevicePath drive = DriveOf(path);
    if (!drive.HasNodes() || std::ranges::count(seen, drive) != 0 || !HasDefaultLoader(volume)) continue;
    seen.push_back(drive);
    drives.push_back({DriveName(drive), DevicePath(path).AppendFilePath(EFI_REMOVABLE_MEDIA_FILE_NAME)});
  }
  const BOARD_VARIABLE settings = ReadBoardVariable();
  std::ranges::stable_sort(drives, {}, [&settings](const BootDrive& drive) {
    return std::ranges::find(settings.drive_order, KindOf(drive.loader));
  });
  return drives;
}

}  // namespace board

#include "gui/files/drives.h"

#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"

DRIVE_LIST gDriveList;

namespace {

constexpr std::u16string_view kUsbWord = u"USB";
constexpr unsigned kMegabyteShift = 20;
// Room for the file-system information and a short volume label; a longer label needs a second try.
constexpr size_t kVolumeInfoSize = 66;

// A drive is a USB drive when its path passes through a USB node before any other bus, and it is not a CD.
bool IsUsbPath(Bytes path) {
  bool usb = false;
  for (const PathNode& node : PathNodes(path)) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return false;
    if (node.type != MESSAGING_DEVICE_PATH) continue;
    if (node.subtype != MSG_USB_DP) break;
    usb = true;
  }
  return usb;
}

FileHandle OpenRoot(EFI_HANDLE drive) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (!file_system || EFI_ERROR(file_system->OpenVolume(file_system, &root))) return nullptr;
  return FileHandle(root);
}

std::optional<UINT64> VolumeSize(EFI_HANDLE drive) {
  const FileHandle root = OpenRoot(drive);
  if (!root) return std::nullopt;
  Buffer info(kVolumeInfoSize);
  UINTN size = info.size();
  EFI_STATUS status = root->GetInfo(root.get(), &EFI_FILE_SYSTEM_INFO::kGuid, &size, info.data());
  if (status == EFI_BUFFER_TOO_SMALL) {
    info.resize(size);
    status = root->GetInfo(root.get(), &EFI_FILE_SYSTEM_INFO::kGuid, &size, info.data());
  }
  if (EFI_ERROR(status)) return std::nullopt;
  return ReadAt<UINT64>(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeSize));
}

void EnumerateFileSystems(DRIVE_LIST& list) {
  list.handles = HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
  for (size_t j = 0; j < list.Count(); ++j) {
    const EFI_HANDLE drive = list.handles[j];
    list.is_usb.push_back(IsUsbPath(PathOfHandle(drive)));
    const std::u16string& name = list.names.emplace_back(Format(u"fs%d:\\", j));
    const auto size = VolumeSize(drive);
    const std::u16string& label =
        list.labels.emplace_back(size ? Format(u"fs%d:\\ [%d MB]", j, *size >> kMegabyteShift) : name);
    if (!list.is_usb[j]) continue;
    const size_t i = list.UsbCount();
    list.usb_index.push_back(j);
    list.usb_names.push_back(name);
    list.usb_labels.push_back(size ? Format(u"fs%d:\\ [%s %d MB]", i, kUsbWord, *size >> kMegabyteShift) : label);
  }
}

}  // namespace

EFI_STATUS BuildDriveList(DRIVE_LIST& list) {
  FreeDriveList(list);
  EnumerateFileSystems(list);
  return list.Count() == 0 ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

void FreeDriveList(DRIVE_LIST& list) { list = {}; }

FileHandle OpenDriveFile(const DRIVE_LIST& list, std::u16string_view path, UINT64 mode) {
  const UINT64 drive = ParseDriveNumber(path);
  const size_t start = path.find(u'\\');
  if (drive >= list.Count() || start == path.npos) return nullptr;
  const FileHandle root = OpenRoot(list.handles[drive]);
  const std::u16string relative(path.substr(start));
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (!root || EFI_ERROR(root->Open(root.get(), &opened, relative.c_str(), mode, 0))) return nullptr;
  FileHandle file(opened);
  if (mode == EFI_FILE_MODE_READ && EFI_ERROR(file->SetPosition(file.get(), 0))) return nullptr;
  return file;
}

UINT64 ParseDriveNumber(std::u16string_view path) {
  std::u16string drive(path.substr(0, path.find(u':')));
  TrimCharacter(drive, u'f');
  TrimCharacter(drive, u's');
  std::u16string_view digits = drive;
  digits.remove_prefix(std::min(digits.size(), digits.find_first_not_of(u' ')));
  UINT64 number = 0;
  for (const char16_t digit : digits) {
    if (!IsDigit(digit)) break;
    const UINT64 value = digit - u'0';
    if (number > (UINT64_MAX - value) / 10) return UINT64_MAX;
    number = number * 10 + value;
  }
  return number;
}

void TrimCharacter(std::u16string& text, char16_t character) {
  const size_t first = text.find_first_not_of(character);
  if (first == text.npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(character) - first + 1);
}

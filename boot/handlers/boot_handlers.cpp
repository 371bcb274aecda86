#include "boot/handlers/boot_handlers.h"

#include <array>

#include "boot/launch/launcher.h"
#include "boot/options/legacy_devices.h"
#include "boot/options/option_list.h"
#include "engine/events.h"
#include "engine/post_status.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/protocols/vendor_services.h"
#include "platform/text.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/configuration_tables.h"
#include "platform/uefi/file_system.h"
#include "platform/variables.h"
#include "platform/variables/last_boot.h"
#include "platform/variables/setup.h"

namespace {

constexpr UINTN kTableAlignment = 16;
constexpr CHAR8 kIfeSignature[] = "IFE$";
constexpr size_t kLongestBootManagerPath = 100;

LEGACY_TABLE_BLOCK gLegacyTableBlock;

constexpr UINT32 kSystemConfigurationMsr = 0xC0010010;
constexpr UINT64 kFixedRangeMemoryBits = 1 << 18 | 1 << 19;            // Enabled, and open to change.
constexpr UINT32 kLegacyRegionMtrrs[] = {0x26E, 0x26F, 0x26C, 0x26D};  // 0xE0000 to 0xFFFFF.
constexpr UINT64 kReadAndWriteMemory = 0x1818181818181818;
using MtrrValues = std::array<UINT64, std::size(kLegacyRegionMtrrs)>;

// Returns the values that were there.
MtrrValues SetLegacyRegionMtrrs(MtrrValues values) {
  const UINT64 configuration = hardware::ReadMsr(kSystemConfigurationMsr);
  hardware::WriteMsr(kSystemConfigurationMsr, configuration | kFixedRangeMemoryBits);
  for (size_t i = 0; i < values.size(); ++i) {
    hardware::WriteMsr(kLegacyRegionMtrrs[i], std::exchange(values[i], hardware::ReadMsr(kLegacyRegionMtrrs[i])));
  }
  hardware::WriteMsr(kSystemConfigurationMsr, configuration);
  return values;
}

bool IsFixedDiskWithFile(EFI_HANDLE volume, const std::u16string& path) {
  const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (!block_io || block_io->Media->RemovableMedia || !file_system ||
      EFI_ERROR(file_system->OpenVolume(file_system, &root))) {
    return false;
  }
  EFI_FILE_PROTOCOL* file = nullptr;
  const bool found = !EFI_ERROR(root->Open(root, &file, path.c_str(), EFI_FILE_MODE_READ, 0));
  if (found) file->Close(file);
  root->Close(root);
  return found;
}

}  // namespace

void SearchIfeTableBeforeEfiBoot() {
  const void* acpi = FindConfigurationTable(kAcpi20TableGuid);
  if (!acpi) acpi = FindConfigurationTable(kAcpi10TableGuid);
  auto* service = LocateProtocol<VENDOR_TABLE_SERVICE_PROTOCOL>();
  if (!acpi || !service || ReadVariable(u"Exitflag", VENDOR_TABLE_SERVICE_PROTOCOL::kGuid)) return;

  service->Place(acpi, kTableAlignment, kAcpiRootPointerSize, &gLegacyTableBlock);
  service->Place(kIfeSignature, kTableAlignment, sizeof(kIfeSignature), nullptr);
  if (const void* smbios = FindConfigurationTable(kSmbiosTableGuid)) {
    service->Place(smbios, kTableAlignment, kSmbiosEntryPointSize, nullptr);
  }
}

void NotifyVendorServiceBeforeEfiBoot() {
  if (auto* service = LocateProtocol<VENDOR_BOOT_NOTIFY_PROTOCOL>()) service->BeforeBoot();
}

void NotifyVendorServiceAfterEfiBoot() {
  if (auto* service = LocateProtocol<VENDOR_BOOT_NOTIFY_PROTOCOL>()) service->AfterBoot();
}

void FixWindowsBootManagerPath() {
  auto* service = LocateProtocol<BOOT_MANAGER_PATH_PROTOCOL>();
  if (!service) return;
  BOOT_MANAGER_DIRECTORY directory{};
  service->GetDirectory(&directory);
  if (directory.valid != 1 || !service->IsRequested()) return;

  const std::u16string path = Format(u"EFI\\%s\\Boot\\bootmgfw.efi", FieldText(directory.name));
  if (path.size() > kLongestBootManagerPath) return;
  for (const EFI_HANDLE volume : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (!IsFixedDiskWithFile(volume, path)) continue;
    const DevicePath file = DevicePath(PathOfHandle(volume)).AppendFilePath(path);
    EFI_HANDLE image = nullptr;
    if (EFI_ERROR(gBS->LoadImage(true, gImageHandle, file.Get(), nullptr, 0, &image))) continue;
    SignalProtocolGuid(BEFORE_BOOT_GUID);
    gBS->StartImage(image, nullptr, nullptr);
  }
}

void ClearLegacyRegionBeforeLegacyBoot() {
  const auto setup = ReadVariableAs<SETUP_VARIABLE>(kSetupVariableName, kSetupVariableGuid);
  if (gLegacyTableBlock.address == 0 || !setup || setup->csm_mode != CsmMode::Enabled) return;
  MtrrValues open;
  open.fill(kReadAndWriteMemory);
  const MtrrValues saved = SetLegacyRegionMtrrs(open);
  for (UINTN i = 0; i < gLegacyTableBlock.length; ++i) hardware::WritePhysical8(gLegacyTableBlock.address + i, 0);
  SetLegacyRegionMtrrs(saved);
}

void DeleteLastBootVariable() { DeleteVariable(kLastBootName, kLastBootGuid); }

void ProcessBbsBootCurrent() {
  const auto number = ReadVariableAs<UINT16>(u"BootCurrent", kGlobalVariableGuid);
  const BOOT_OPTION_ENTRY* option = number && GetBbsInfo() ? FindBootOption(*number) : nullptr;
  if (!option || !option->IsLegacy()) return;
  const Buffer path = option->file_path;
  for (size_t left = option->legacy_members.size(); left > 1; --left) {
    auto* bios = LocateLegacyBios();
    if (bios) bios->LegacyBoot(bios, reinterpret_cast<const BBS_BBS_DEVICE_PATH*>(path.data()), 0, nullptr);
  }
}

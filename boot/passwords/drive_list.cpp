#include "boot/passwords/drive_list.h"

#include "boot/options/disk_size.h"
#include "engine/device_names.h"
#include "engine/text/hii_strings.h"
#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/secret.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/ata.h"
#include "platform/uefi/block_io.h"
#include "resources/string_ids.h"

namespace {

constexpr size_t kLongestModelName = 40;

using AsciiPassword = decltype(HDD_SECURITY_DEVICE::Password);

std::vector<HDD_SECURITY_DEVICE> gDrives;

// The same list, as the drives' drivers are shown it.
HDD_SECURITY_DEVICE* gHddSecurityDeviceList = nullptr;
UINT16 gHddSecurityDeviceCount = 0;

void ToDriveForm(std::u16string_view password, AsciiPassword& ascii) {
  std::ranges::transform(password.substr(0, kDrivePasswordLength), ascii,
                         [](CHAR16 c) { return static_cast<CHAR8>(ToUpper(c)); });
}

void NameDrive(HDD_SECURITY_DEVICE& drive, std::optional<UINT32> port, size_t position) {
  auto model = GetDiskControllerName(drive.Handle);
  if (!model) return;
  model = WithoutTrailingBlanks(model->substr(0, kLongestModelName));
  std::u16string name = *model;
  if (port) {
    name = Format(u"P%d:%s", *port, *model);
  } else if (drive.Security->bus != DriveBus::Other) {
    name = Format(u"%s%d:%s", EngineText(str::kDriveNamePrefix), position, *model);
  }
  drive.ModelStringId = NewStringAllLanguages(gEngineHiiHandle, *model);
  drive.NameStringId = NewStringAllLanguages(gEngineHiiHandle, name);
}

std::optional<HDD_SECURITY_DEVICE> SetUpDrive(EFI_HANDLE handle, size_t position) {
  auto* security = HandleProtocol<DRIVE_SECURITY_PROTOCOL>(handle);
  if (!security) return std::nullopt;
  security->drive_count = &gHddSecurityDeviceCount;
  security->drive_list = &gHddSecurityDeviceList;

  std::optional<UINT32> port;
  if (security->bus == DriveBus::Ahci) {
    auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    if (!info) return std::nullopt;
    if (UINT32 channel = 0, device = 0; !EFI_ERROR(info->WhichIde(info, &channel, &device))) port = channel;
  }
  UINT16 status = 0;
  if (!FindNode<PCI_DEVICE_PATH>(PathOfHandle(handle)) ||
      EFI_ERROR(security->ReturnSecurityStatus(security, &status))) {
    return std::nullopt;
  }
  HDD_SECURITY_DEVICE drive{.Security = security,
                            .HiiHandle = gEngineHiiHandle,
                            .Locked = (status & kAtaSecurityLocked) != 0,
                            .Handle = handle};
  NameDrive(drive, port, position);
  return drive;
}

}  // namespace

std::span<HDD_SECURITY_DEVICE> BuildHddSecurityDeviceList() {
  const auto handles = HandlesWith(DRIVE_SECURITY_PROTOCOL::kGuid);
  if (std::ranges::equal(handles, gDrives, {}, {}, &HDD_SECURITY_DEVICE::Handle)) return gDrives;

  std::vector<HDD_SECURITY_DEVICE> drives;
  drives.reserve(handles.size());  // Growing would leave copies of the passwords behind.
  for (const EFI_HANDLE handle : handles) {
    if (const auto known = std::ranges::find(gDrives, handle, &HDD_SECURITY_DEVICE::Handle); known != gDrives.end()) {
      drives.push_back(*known);
    } else if (const auto drive = SetUpDrive(handle, drives.size())) {
      drives.push_back(*drive);
    }
  }
  for (HDD_SECURITY_DEVICE& old : gDrives) Wipe(MutableBytesOf(old.Password));
  gDrives = std::move(drives);
  gHddSecurityDeviceList = gDrives.empty() ? nullptr : gDrives.data();
  gHddSecurityDeviceCount = static_cast<UINT16>(gDrives.size());
  return gDrives;
}

HDD_SECURITY_DEVICE* GetHddSecurityDevice(size_t index) {
  const auto drives = BuildHddSecurityDeviceList();
  return index < drives.size() ? &drives[index] : nullptr;
}

EFI_STATUS UnlockHddDrive(std::u16string_view password, HDD_SECURITY_DEVICE& drive, DrivePasswordKind kind) {
  Secret<AsciiPassword> ascii;
  ToDriveForm(password, ascii.value);
  if (EFI_ERROR(drive.Security->UnlockPassword(drive.Security, kind, ascii.value))) return EFI_ACCESS_DENIED;
  // A frozen drive takes no further command that would need it.
  if (!gHddFrozen) CopyBytes(MutableBytesOf(drive.Password), BytesOf(ascii.value));
  drive.Locked = false;
  if (kind == DrivePasswordKind::Master) drive.UnlockedByMaster = true;
  return EFI_SUCCESS;
}

EFI_STATUS ChangeDrivePassword(std::u16string_view password, HDD_SECURITY_DEVICE& drive, DrivePasswordKind kind) {
  DRIVE_SECURITY_PROTOCOL* security = drive.Security;
  UINT16 status = 0;
  if (EFI_ERROR(security->ReturnSecurityStatus(security, &status))) return EFI_DEVICE_ERROR;
  if (status & kAtaSecurityLocked) return EFI_ACCESS_DENIED;
  Secret<AsciiPassword> ascii;
  ToDriveForm(password, ascii.value);
  const EFI_STATUS result = password.empty() ? security->DisablePassword(security, kind, drive.Password)
                                             : security->SetPassword(security, kind, ascii.value, 0);
  return EFI_ERROR(result) ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

void FreezeAllHddSecurity() {
  if (gHddFrozen) return;
  for (const EFI_HANDLE handle : HandlesWith(DRIVE_SECURITY_PROTOCOL::kGuid)) {
    auto* security = HandleProtocol<DRIVE_SECURITY_PROTOCOL>(handle);
    if (security && !EFI_ERROR(security->FreezeLock(security))) gHddFrozen = true;
  }
  // Also of a drive that would not freeze: an operating system is about to inherit this memory.
  for (HDD_SECURITY_DEVICE& drive : gDrives) Wipe(MutableBytesOf(drive.Password));
}

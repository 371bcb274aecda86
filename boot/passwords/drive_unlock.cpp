#include "boot/passwords/drive_unlock.h"

#include "boot/passwords/drive_list.h"
#include "boot/passwords/prompt_box.h"
#include "engine/events.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "engine/text/screen.h"
#include "engine/text/text_layout.h"
#include "platform/debug.h"
#include "platform/protocols/password_events.h"
#include "platform/secret.h"
#include "platform/uefi/ata.h"
#include "platform/variables.h"
#include "platform/variables/hdd_security.h"
#include "resources/string_ids.h"

namespace {

constexpr int kTries = 3;
constexpr EFI_STATUS_CODE_VALUE kDriveLockedCode = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1004;

Event gDriveReadyEvent;
void* gDriveReadyRegistration = nullptr;

size_t CellsOf(EFI_STRING_ID text) { return GetHiiStringWidth(kEnginePackage, text); }

bool TriesAreUsedUp(const HDD_SECURITY_DEVICE& drive) {
  UINT16 status = 0;
  return !EFI_ERROR(drive.Security->ReturnSecurityStatus(drive.Security, &status)) &&
         (status & kAtaSecurityTriesUsedUp);
}

void AskForUserPassword(HDD_SECURITY_DEVICE& drive, FieldPosition field) {
  const size_t width = std::max(kDrivePasswordLength, CellsOf(str::kEnterDriveUserPassword));
  for (int tries = kTries; tries > 0; --tries) {
    if (TriesAreUsedUp(drive)) {
      field = DrawPasswordPromptBox(drive.NameStringId,
                                    std::max(CellsOf(str::kPowerCycleToUnlock), CellsOf(str::kDriveIsLocked)));
      return ShowPasswordErrorBox(width, str::kPowerCycleToUnlock, field, WaitForEnter::Yes);
    }
    ShowPasswordErrorBox(width, str::kEnterDriveUserPassword, {field.column, field.row - 1}, WaitForEnter::No);
    Secret<CHAR16[kDrivePasswordLength + 1]> entry;
    if (EFI_ERROR(ReadPasswordKeys(entry.value, field))) break;
    if (!EFI_ERROR(UnlockHddDrive(entry.value, drive, DrivePasswordKind::User))) return;
    if (tries > 1) ShowPasswordErrorBox(width, str::kInvalidPassword, field, WaitForEnter::Yes);
  }
  ShowPasswordErrorBox(width, str::kDriveIsLocked, field, WaitForEnter::Yes);
  ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kDriveLockedCode);
}

void PromptHddPassword(HDD_SECURITY_DEVICE& drive) {
  SettleKeyboard();
  const size_t width =
      std::max({kDrivePasswordLength, CellsOf(str::kEscForMasterPassword), CellsOf(str::kDriveIsLocked)});
  const FieldPosition field = DrawPasswordPromptBox(drive.NameStringId, width);
  SignalProtocolGuid(kDrivePromptBeginsGuid);
  AskForUserPassword(drive, field);
  SignalProtocolGuid(kDrivePromptEndsGuid);
  ClearScreen();
  if (gST->ConOut) gST->ConOut->SetAttribute(gST->ConOut, TextAttribute(EFI_WHITE, EFI_BLACK));
}

void PromptLockedHddPasswords(std::span<HDD_SECURITY_DEVICE> drives) {
  const auto is_due = [](const HDD_SECURITY_DEVICE& drive) { return drive.Locked && !drive.Prompted; };
  if (gHddFrozen || std::ranges::none_of(drives, is_due)) return;
  const auto logo = CaptureGraphicsScreen();
  for (HDD_SECURITY_DEVICE& drive : drives) {
    if (!is_due(drive)) continue;
    drive.Prompted = true;
    PromptHddPassword(drive);
  }
  if (logo) RestoreGraphicsScreen(logo);
}

void PublishDriveCount(size_t count) {
  const HDD_SECURITY_VARIABLE value{.count = static_cast<UINT16>(count)};
  WriteVariable(kHddSecurityName, kHddSecurityGuid, kVolatileBootTime, BytesOf(value));
}

void AnnounceDone() {
  static EFI_HANDLE handle = nullptr;
  if (handle) {
    gBS->ReinstallProtocolInterface(handle, &HDD_SECURITY_DONE_GUID, nullptr, nullptr);
  } else {
    InstallProtocol<void>(handle, nullptr, HDD_SECURITY_DONE_GUID);
  }
}

// UEFI does not promise that a registration reports the handles that were there before it.
std::vector<EFI_HANDLE> NewlyReadyHandles() {
  static bool first = true;
  std::vector<EFI_HANDLE> ready;
  while (const EFI_HANDLE handle = NextNotifiedHandle(gDriveReadyRegistration)) ready.push_back(handle);
  return std::exchange(first, false) ? HandlesWith(kDriveReadyGuid) : ready;
}

void EFIAPI OnHddSecurityProtocolNotify(EFI_EVENT, void*) {
  if (!ReadVariable(kHddSecurityName, kHddSecurityGuid)) PublishDriveCount(0);
  const auto ready = NewlyReadyHandles();
  if (ready.empty()) return;

  const auto drives = BuildHddSecurityDeviceList();
  PromptLockedHddPasswords(drives);
  PublishDriveCount(drives.size());
  // A locked drive showed no partitions.
  for (const HDD_SECURITY_DEVICE& drive : drives) gBS->ConnectController(drive.Handle, nullptr, nullptr, true);
  for (EFI_HANDLE handle : ready) InstallProtocol<void>(handle, nullptr, HDD_SECURITY_PROTOCOL);
  AnnounceDone();
}

}  // namespace

bool RegisterHddSecurityNotify() {
  gDriveReadyEvent.CreateProtocolNotify(kDriveReadyGuid, OnHddSecurityProtocolNotify, nullptr,
                                        &gDriveReadyRegistration);
  gDriveReadyEvent.Signal();
  return false;
}

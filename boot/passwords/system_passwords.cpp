#include "boot/passwords/system_passwords.h"

#include <array>

#include "boot/passwords/prompt_box.h"
#include "boot/services/ui_provider.h"
#include "engine/events.h"
#include "engine/hooks.h"
#include "engine/installed_passwords.h"
#include "engine/text/hii_strings.h"
#include "engine/text/screen.h"
#include "engine/text/text_layout.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/hob.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "platform/variables/system_access.h"
#include "resources/string_ids.h"

namespace {

constexpr UINTN kTries = 3;
constexpr EFI_STATUS_CODE_VALUE kPasswordPromptCode = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1006;
constexpr EFI_STATUS_CODE_VALUE kInvalidPasswordCode = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1001;

using Entry = std::array<CHAR16, kPasswordLength + 1>;

MutableBytes FieldOf(Entry& entry) { return MutableBytesOf(entry).first(kPasswordLength * sizeof(CHAR16)); }

// A field that holds the password in upper case, not encoded, matches too: stored values rely on that.
AccessLevel LevelGrantedBy(Entry& entry, InstalledPasswords installed) {
  const Buffer settings = ReadPasswordVariable();
  if (settings.size() != sizeof(ENGINE_SETTINGS_VARIABLE)) return AccessLevel::None;
  Secret<Entry> encoded;
  encoded.value = entry;
  EncodePasswordHook(FieldOf(encoded.value));
  for (CHAR16& unit : entry) unit = ToUpper(unit);

  const auto matches = [&](size_t offset) {
    const Bytes field = Bytes(settings).subspan(offset, FieldOf(entry).size());
    return SameBytes(field, FieldOf(entry)) || SameBytes(field, FieldOf(encoded.value));
  };
  if (installed.second && matches(offsetof(ENGINE_SETTINGS_VARIABLE, second_password))) return AccessLevel::Full;
  if (!installed.first || !matches(offsetof(ENGINE_SETTINGS_VARIABLE, first_password))) return AccessLevel::None;
  return installed.second ? AccessLevel::Restricted : AccessLevel::Full;
}

AccessLevel AskUntilRight(UINTN& tries, FieldPosition field) {
  const InstalledPasswords installed = GetInstalledPasswords();
  while (tries > 0) {
    Secret<Entry> entry;
    const EFI_STATUS status = ReadPasswordKeys(entry.value, field);
    if (status == EFI_ABORTED) continue;
    if (status == EFI_TIMEOUT) break;
    if (const AccessLevel level = LevelGrantedBy(entry.value, installed); level != AccessLevel::None) return level;
    ShowPasswordErrorBox(kPasswordLength, str::kInvalidPassword, field,
                         --tries > 0 ? WaitForEnter::Yes : WaitForEnter::No);
  }
  return AccessLevel::None;
}

// Keys are still read, so that Ctrl+Alt+Del can reset the machine.
[[noreturn]] void RefuseForGood() {
  for (EFI_INPUT_KEY key;; hardware::Idle()) {
    if (gST->ConIn) gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
  }
}

void DemandPassword(PasswordOccasion occasion) {
  UINTN tries = kTries;
  auto* provider = BindPostUiProvider();
  gSystemAccessLevel =
      provider ? AccessLevel{provider->UiPromptPassword(occasion, &tries, 0)} : PromptSystemPassword(tries);
  if (gSystemAccessLevel == AccessLevel::None) RefuseForGood();
}

}  // namespace

void EncodePassword(MutableBytes field) {
  for (size_t i = 0; i < field.size() / sizeof(CHAR16); ++i) {
    const MutableBytes unit = field.subspan(i * sizeof(CHAR16), sizeof(CHAR16));
    CopyBytes(unit, BytesOf(static_cast<UINT16>(ToUpper(*ReadAt<CHAR16>(unit)) ^ (i + 1) * gPasswordMultiplier)));
  }
}

AccessLevel PromptSystemPassword(UINTN& tries) {
  SignalProtocolGuid(kPasswordPromptBeginsGuid);
  ReportStatusCode(EFI_PROGRESS_CODE, kPasswordPromptCode);
  SettleKeyboard();
  SavedScreen covered = SaveScreen();
  const size_t width = std::max(kPasswordLength, GetHiiStringWidth(kEnginePackage, str::kInvalidPassword));
  const FieldPosition field = DrawPasswordPromptBox(str::kEnterPassword, width);

  const AccessLevel level = AskUntilRight(tries, field);
  if (level == AccessLevel::None) {
    SignalProtocolGuid(kPasswordFailedGuid);
    ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidPasswordCode);
    ShowPasswordErrorBox(kPasswordLength, str::kInvalidPassword, field, WaitForEnter::No);
    covered.reset();
  } else {
    ClearScreen();
    SetSystemAccess(level);
    SignalProtocolGuid(level == AccessLevel::Full ? kFullAccessGrantedGuid : kRestrictedAccessGrantedGuid);
  }
  SignalProtocolGuid(kPasswordPromptEndsGuid);
  RestoreScreen(std::move(covered));
  return level;
}

EFI_STATUS SetSystemAccess(AccessLevel level) {
  gSystemAccessLevel = level;
  if (level == AccessLevel::None) return EFI_SUCCESS;
  const UINT8 restricted = level == AccessLevel::Restricted;
  return WriteVariable(kSystemAccessName, kSystemAccessGuid, kVolatileBootTime, BytesOf(restricted));
}

bool CheckPostPassword() {
  if (gSystemAccessLevel != AccessLevel::None || !GetInstalledPasswords().first) return false;
  DemandPassword(PasswordOccasion::PowerOn);
  return true;
}

void CheckSetupPassword() {
  if (gSystemAccessLevel != AccessLevel::None) return;
  // The flash-update and recovery modes open the flash utility in place of the setup, and it asks for no password.
  const EFI_BOOT_MODE mode = GetBootMode();
  if (mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE) return;
  if (GetInstalledPasswords().second) {
    DemandPassword(PasswordOccasion::SetupEntry);
  } else {
    SetSystemAccess(AccessLevel::Full);
  }
}

bool CheckUserPasswordVariable() {
  const bool skipped = gPostPolicy && gPostPolicy->in_force && gPostPolicy->check_password != 1 &&
                       ReadVariableAs<UINT8>(kCheckUserPasswordName, kCheckUserPasswordGuid).value_or(0) == 0;
  return !skipped && CheckPostPassword();
}

#include "boot/passwords/drive_page.h"

#include "boot/passwords/drive_list.h"
#include "boot/post_services.h"
#include "engine/forms/ifr_access.h"
#include "engine/text/hii_strings.h"
#include "engine/variables/cache.h"
#include "platform/uefi/ata.h"
#include "platform/variables.h"
#include "resources/string_ids.h"

namespace {

constexpr UINT32 kMasterPasswordSet = 1 << 16;
constexpr UINT32 kUserPasswordSet = 1 << 17;

DrivePasswordKind KindOf(const CONTROL_INFO& question) {
  const bool is_users = GetIfrVarOffset(question) == offsetof(HDD_SECURITY_VARIABLE, user_password);
  return is_users ? DrivePasswordKind::User : DrivePasswordKind::Master;
}

std::optional<HDD_SECURITY_VARIABLE> CachedState() {
  return ReadAt<HDD_SECURITY_VARIABLE>(GetCachedVariable(var::kHddSecurity));
}

}  // namespace

void GetHddSecurityStatus(HDD_SECURITY_VARIABLE& state, size_t index) {
  gCurrentHddIndex = index;
  const HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(index);
  UINT16 status = 0;
  if (!drive || EFI_ERROR(drive->Security->ReturnSecurityStatus(drive->Security, &status))) return;
  state.supported = (status & kAtaSecuritySupported) != 0;
  state.enabled = (status & kAtaSecurityEnabled) != 0;
  state.locked = (status & kAtaSecurityLocked) != 0;
  state.frozen = (status & kAtaSecurityFrozen) != 0;

  UINT32 flags = 0;
  if (EFI_ERROR(drive->Security->ReturnPasswordFlags(drive->Security, &flags))) return;
  state.user_password_set = (flags & kUserPasswordSet) != 0;
  state.master_password_set = (flags & kMasterPasswordSet) != 0;
  state.master_password_editable = state.locked || drive->UnlockedByMaster || !state.user_password_set;
}

EFI_STRING_ID UpdateIdeSecDevVariable(size_t index) {
  auto state =
      ReadVariableAs<HDD_SECURITY_VARIABLE>(kHddSecurityName, kHddSecurityGuid).value_or(HDD_SECURITY_VARIABLE{});
  GetHddSecurityStatus(state, index);
  WriteVariable(kHddSecurityName, kHddSecurityGuid, kVolatileBootTime, BytesOf(state));
  const HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(index);
  return drive ? drive->NameStringId : 0;
}

void RefreshHddSecurityStatus() {
  auto state = CachedState();
  if (!state) return;
  GetHddSecurityStatus(*state, gCurrentHddIndex);
  SetVariableValue(var::kHddSecurity, 0, BytesOf(*state));
}

EFI_STATUS HddPasswordQuestionCheck(const CONTROL_INFO& question, std::optional<std::u16string_view> password) {
  HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(gCurrentHddIndex);
  const auto state = CachedState();
  if (!drive || !state) return EFI_NOT_FOUND;
  const DrivePasswordKind kind = KindOf(question);
  if (!state->enabled || (kind == DrivePasswordKind::Master && !state->master_password_set)) return EFI_UNSUPPORTED;
  return password && EFI_ERROR(UnlockHddDrive(*password, *drive, kind)) ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

EFI_STATUS HddPasswordQuestionChanged(const CONTROL_INFO& question, std::u16string_view password) {
  if (question.variable != var::kHddSecurity) return EFI_UNSUPPORTED;
  if (HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(gCurrentHddIndex))
    return ChangeDrivePassword(password, *drive, KindOf(question));
  UINT8 answer = 0;
  gPostServices.ShowPostMessageBox(u"", EngineText(str::kDrivePasswordNotSupported).c_str(), kMessageBoxOk, &answer);
  return EFI_NOT_FOUND;
}

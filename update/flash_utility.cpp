// The ways into the flash utility: the setup's exit action, and the start of a session in the flash-update or
// recovery mode or after an update asked for it through "EnterQyUpdate".
#include "update/flash_utility.h"

#include "engine/text/hii_strings.h"
#include "gui/exit/outside.h"
#include "gui/files/drives.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/session/outside.h"
#include "platform/hob.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/setup.h"
#include "resources/string_ids.h"
#include "toolkit/core/input_router.h"

namespace {

constexpr char16_t kFirstDrive[] = u"fs0:\\";

bool FindDrives() {
  if (!EFI_ERROR(BuildDriveList()) && gDriveList.Count() > 0) return true;
  FreeDriveList();
  return false;
}

bool StoredHideLogo() {
  const auto setup = ReadVariable(kSetupVariableName, kSetupVariableGuid);
  if (!setup || setup->size() != sizeof(SETUP_VARIABLE)) return false;
  return (*setup)[offsetof(SETUP_VARIABLE, hide_logo)] != 0;
}

// A request set before a reboot is served once.
EFI_STATUS ClearEnterUpdate() {
  return WriteVariable(kEnterUpdateName, kEnterUpdateGuid, kStoredBootTime, BytesOf(UINT8{0}));
}

}  // namespace

EFI_STATUS StartQyFlash(UINTN, UINTN, UINTN) {
  gQyFlashDrivesPresent = FindDrives();
  gQyFlashHideLogo = StoredHideLogo();
  gQyFlashPath = kFirstDrive;
  SetHiiStringPrintf(gEngineHiiHandle, str::kFlashPathLine, u"%s%s",
                     GetHiiString(kEnginePackage, str::kFlashFilePath).value_or(u""), gQyFlashPath);

  BuildFlashPage();
  ShowCurrentBiosInfo();
  if (gQyFlashDrivesPresent) RefreshFileList();

  gQyFlashReturnPage = gCurrentPage;
  gQyFlashReturnItem = gCurrentItem;
  gQyFlashReturnFocus = CInputRouter::GetInstance().Focus().GetFocus();
  ShowPage(gQyFlashPage, static_cast<MENU_ITEM*>(nullptr));
  SetFlashProgressVisible(ProgressVisibility::Hidden);
  gCurrentPage = gQyFlashPage;
  gCurrentItem = nullptr;

  FlashCapsuleOnFlashBoot();
  const EFI_BOOT_MODE mode = GetBootMode();
  if (mode != BOOT_ON_FLASH_UPDATE && mode != BOOT_IN_RECOVERY_MODE) {
    BuildUpdateMethodPage();
    ShowPage(gUpdateMethodPage, static_cast<MENU_ITEM*>(nullptr));
  }
  return ClearEnterUpdate();
}

void StartQyFlashAction() { StartQyFlash(0, 0, 0); }

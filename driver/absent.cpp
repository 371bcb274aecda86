// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/edit_box_dialog.h"
#include "gui/events/menu_events.h"
#include "gui/exit/exit_actions.h"
#include "gui/exit/outside.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/outside.h"
#include "gui/session/session.h"
#include "gui/settings_profiles.h"
#include "toolkit/host.h"

// The graphical setup

void SignalSetupEnter() {}
EFI_STATUS RunGraphicalSetup() { return EFI_NOT_FOUND; }
void BuildSetupPageTree(const PAGE_INFO&) {}
void OpenSetupPage(PageId) {}
void RetireSetupPage(const PAGE_INFO&) {}
void RebindMenuTree() {}
void ShowPendingPage() {}
void LeavePageByActionRequest() {}
void ShowMessageBox(EFI_STRING_ID, EFI_STRING_ID) {}
void ShowMessagePage(EFI_STRING_ID, EFI_STRING_ID, uint32_t) {}
bool TakesPasswordOnEnter(uintptr_t) { return false; }
void OnMenuItemEvent(uintptr_t, WIDGET_EVENT&) {}
std::vector<std::u16string> OfferedOptionTexts() { return {}; }
Value ProgressDialogValue() { return {}; }
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID, UINT8) { return std::nullopt; }
EFI_STATUS RunEditBoxDialog(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, CHAR16*, UINTN) { return EFI_UNSUPPORTED; }

// The settings-profile page
EFI_STATUS LaunchSettingsProfiles(SETTINGS_PROFILE_CALLBACK) { return EFI_UNSUPPORTED; }

// ShowMessageBoxTexts: EFI_STATUS EFIAPI ShowMessageBoxTexts(const CHAR16*, const CHAR16*, UINT8, UINT8*)
EFI_STATUS EFIAPI ShowMessageBoxTexts(const CHAR16*, const CHAR16*, UINT8, UINT8*) { return EFI_SUCCESS; }
// EnterGraphicalSession: void EnterGraphicalSession()
void EnterGraphicalSession() {}
// gLastTabItem, read through: MENU_ITEM* LastSelectedTabItem()
MENU_ITEM* LastSelectedTabItem() { return nullptr; }

// The on-screen keyboard, which only the graphical setup hosts

void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }

// No option dialog runs, so a list tells its owner.
bool TakeOptionChoice(UINT16) { return false; }

// The shared message box. Without its page a box with a text of its own is the POST services' one, and the buttons
// carry the result that the last confirmation asked for.

namespace {
UINT32 gStandInMessageResult = 0;
}  // namespace

const std::array<MESSAGE_DESCRIPTOR, kMessageDescriptorCount> gMessageDescriptors{};
// StandardMessage: const MESSAGE_DESCRIPTOR& StandardMessage(MessageRow row)
const MESSAGE_DESCRIPTOR& StandardMessage(MessageRow row) { return gMessageDescriptors[static_cast<size_t>(row)]; }
// FillMessageBoxPage: void FillMessageBoxPage(const MESSAGE_DESCRIPTOR& descriptor, UINT32 result_code)
void FillMessageBoxPage(const MESSAGE_DESCRIPTOR&, UINT32 result_code) { gStandInMessageResult = result_code; }
// MessageBoxResultCode: UINT32 MessageBoxResultCode(const MENU_ITEM& item)
UINT32 MessageBoxResultCode(const MENU_ITEM&) { return gStandInMessageResult; }
// ShowMessageBoxText: EFI_STATUS ShowMessageBoxText(EFI_STRING_ID title, std::u16string_view text, UINT8 type, UINT8*
// answer)
EFI_STATUS ShowMessageBoxText(EFI_STRING_ID title, std::u16string_view text, UINT8 type, UINT8* answer) {
  return gPostServices.ShowPostMessageBox(EngineText(title).c_str(), std::u16string(text).c_str(), type, answer);
}

// The password dialog
// PreparePasswordDialog: void PreparePasswordDialog(MENU_NODE& root, const MENU_ITEM& control_item)
void PreparePasswordDialog(MENU_NODE&, const MENU_ITEM&) {}
// ClearPasswordEntries: void ClearPasswordEntries(MENU_NODE& node)
void ClearPasswordEntries(MENU_NODE&) {}

// Leaving the graphical setup
// LeaveGraphicalSession: void ()
void LeaveGraphicalSession() {}

// The pages that keep their own state beside the exit actions
MENU_NODE* gEasyPage = nullptr;
UINT8 gTuningMode = 0;
// SetSystemTuningMode: void (UINT8 mode)
void SetSystemTuningMode(UINT8) {}
// SyncTuningModeCache, CheckTuningModeOverride, ReadTuningMode, RefreshTuningDisplay: void ()
void SyncTuningModeCache() {}
void CheckTuningModeOverride() {}
void ReadTuningMode() {}
void RefreshTuningDisplay() {}
// RefreshMemoryProfile: void (bool forced)
void RefreshMemoryProfile(bool) {}
// CopyQyBootOrderToCache: void ()
void CopyQyBootOrderToCache() {}
void FreeQyBootOrder() {}
// BuildBootPriorityList: void ()
void FreeBootPriorityList() {}
void BuildBootPriorityList() {}
std::vector<FAVORITE_ENTRY>* gFavoriteList = nullptr;
INT32 gFavoriteCount = 0;
MENU_NODE* gFavoritesPage = nullptr;
// OnFavoritesExit: void (MENU_ITEM& item, const Value* data)
void OnFavoritesExit(MENU_ITEM&, const Value*) { ShowPage(gCurrentPage, gCurrentItem); }
MENU_NODE* gFanPage = nullptr;
MENU_ITEM* FrameRememberedItem() { return nullptr; }
// StartQyFlashAction: void ()
void StartQyFlashAction() {}

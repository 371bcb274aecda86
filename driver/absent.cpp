// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/events/menu_events.h"
#include "gui/events/outside.h"
#include "gui/exit/exit_actions.h"
#include "gui/exit/outside.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/page_display.h"
#include "gui/menu/special/neighbours.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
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
void ShowPendingPage() {}
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID, UINT8) { return std::nullopt; }

// The settings-profile page
EFI_STATUS LaunchSettingsProfiles(SETTINGS_PROFILE_CALLBACK) { return EFI_UNSUPPORTED; }

// EnterGraphicalSession: void EnterGraphicalSession()
void EnterGraphicalSession() {}

// The on-screen keyboard, which only the graphical setup hosts

void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }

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
// StartQyFlashAction: void ()
void StartQyFlashAction() {}
// What the menu events call on parts that are not built yet.

// RefreshHardwareMonitorRow: void RefreshHardwareMonitorRow(MENU_ITEM& item, const Value* data)
void RefreshHardwareMonitorRow(MENU_ITEM&, const Value*) {}
// The easy page: MENU_NODE* GetEasyPage(), void RefreshEasySensors(MENU_ITEM& item)
MENU_NODE* GetEasyPage() { return nullptr; }
void RefreshEasySensors(MENU_ITEM&) {}
// The date and time page: MENU_NODE* GetDateTimePage()
MENU_NODE* GetDateTimePage() { return nullptr; }
// The function keys of the pages that open them: void OnFavoritesHotKey() and the others of gHotKeyTable
void OnFavoritesHotKey() {}
void OnModeToggleHotKey() {}
void OnBootMenuHotKey() {}
void OnScreenshotHotKey() {}
void OnFanPageHotKey() {}

// The advanced frame's page trees, which hold the rows of the special controls
// FindPageNode: MENU_NODE* FindPageNode(PageId page)
MENU_NODE* FindPageNode(PageId page) {
  constexpr UINT32 kPageListKey = 30747;  // The frame's list of page nodes.
  MENU_NODE* list = FindNodeByKey(gAdvancedFrame, kPageListKey);
  for (MENU_NODE* node = list ? list->first_child : nullptr; node; node = node->next) {
    if (node->HasItem() && node->item->page_id == page) return node;
  }
  return nullptr;
}
// OnControlRowFocus: void OnControlRowFocus(MENU_ITEM& item, const Value* data)
void OnControlRowFocus(MENU_ITEM&, const Value*) {}
// kPageLayout: extern const std::span<const LAYOUT_PROPERTY> kPageLayout
namespace {
constexpr LAYOUT_PROPERTY kNoPageLayout[] = {kEndOfLayout};
}  // namespace
const std::span<const LAYOUT_PROPERTY> kPageLayout = kNoPageLayout;

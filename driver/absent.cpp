// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/easy/easy_page.h"
#include "gui/events/menu_events.h"
#include "gui/events/outside.h"
#include "gui/exit/exit_actions.h"
#include "gui/exit/outside.h"
#include "gui/fans/fan_profiles.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/neighbours.h"
#include "gui/menu/page_display.h"
#include "gui/menu/special/neighbours.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "gui/pages/outside.h"
#include "gui/session/outside.h"
#include "gui/session/session.h"
#include "gui/settings_profiles.h"
#include "toolkit/host.h"

// The graphical setup

void ShowPendingPage() {}

// The settings-profile page
EFI_STATUS LaunchSettingsProfiles(SETTINGS_PROFILE_CALLBACK) { return EFI_UNSUPPORTED; }

// The on-screen keyboard, which only the graphical setup hosts

void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }

// Leaving the graphical setup

std::vector<FAVORITE_ENTRY>* gFavoriteList = nullptr;
INT32 gFavoriteCount = 0;
MENU_NODE* gFavoritesPage = nullptr;
// OnFavoritesExit: void (MENU_ITEM& item, const Value* data)
void OnFavoritesExit(MENU_ITEM&, const Value*) { ShowPage(gCurrentPage, gCurrentItem); }
MENU_NODE* gFanPage = nullptr;
// StartQyFlashAction: void ()
void StartQyFlashAction() {}
// What the menu events call on parts that are not built yet.

// The date and time page: MENU_NODE* GetDateTimePage()
MENU_NODE* GetDateTimePage() { return nullptr; }
// The function keys of the pages that open them: void OnFavoritesHotKey() and the others of gHotKeyTable
void OnFavoritesHotKey() {}
void OnScreenshotHotKey() {}
void OnFanPageHotKey() {}

// The advanced frame's page trees, which hold the rows of the special controls

// What the advanced frame opens and what it hands to the special controls

// ShowDateTimePage: void ShowDateTimePage(MENU_ITEM& item, const Value* data)
void ShowDateTimePage(MENU_ITEM&, const Value*) {}
// OnFavoritesButton: void OnFavoritesButton(MENU_ITEM& item, const Value* hover)
void OnFavoritesButton(MENU_ITEM&, const Value*) {}
// OnFanButton: void OnFanButton(MENU_ITEM& item, const Value* hover)
void OnFanButton(MENU_ITEM&, const Value*) {}
// FavoritesTabSelected: void FavoritesTabSelected(MENU_ITEM& tab, const Value* data)
void FavoritesTabSelected(MENU_ITEM&, const Value*) {}
// No option dialog runs, so a list tells its owner.

// What the session entry calls in the easy page, the favourites, the flash utility and the on-screen keyboard's host.

// BuildDefaultFavorites, LoadFavorites: void ()
void BuildDefaultFavorites() {}
void LoadFavorites() {}
// StartQyFlash: EFI_STATUS (UINTN, UINTN, UINTN)
EFI_STATUS StartQyFlash(UINTN, UINTN, UINTN) { return EFI_UNSUPPORTED; }
// OnScreenKeyboardClaimsPoint: bool (INT32 x, INT32 y)
bool OnScreenKeyboardClaimsPoint(INT32, INT32) { return false; }

// The fans' profiles: without them no fan is programmed and the pages show no curve.
EFI_STATUS BuildFanProfiles() { return EFI_NOT_FOUND; }
std::array<FAN_PROFILE, 2>* ActiveFanProfiles() { return nullptr; }
void LoadFanProfile(UINT32, UINT32) {}
void ApplyFanSetting(UINT32, UINT32, const UINT32*, UINT32, UINT8) {}

// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/exit_actions.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/events/menu_events.h"
#include "gui/frame/neighbours.h"
#include "gui/menu/special/special_controls.h"
#include "toolkit/host.h"

// The graphical setup

void SignalSetupEnter() {}
EFI_STATUS RunGraphicalSetup() { return EFI_NOT_FOUND; }
void RebindMenuTree() {}
void ShowPendingPage() {}
void ConfirmResetWithoutSaving() {}
void ConfirmSaveAndExit() {}
void ConfirmExitWithoutSaving() {}
void LeavePageByActionRequest() {}
void ShowMessageBox(EFI_STRING_ID, EFI_STRING_ID) {}
void ShowMessagePage(EFI_STRING_ID, EFI_STRING_ID, uint32_t) {}
bool TakesPasswordOnEnter(uintptr_t) { return false; }
void OnMenuItemEvent(uintptr_t, WIDGET_EVENT&) {}
void InvalidateOpenPages() {}
std::vector<std::u16string> OfferedOptionTexts() { return {}; }
Value ProgressDialogValue() { return {}; }
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID, UINT8) { return std::nullopt; }

// The on-screen keyboard, which only the graphical setup hosts

void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }

// No option dialog runs, so a list tells its owner.
bool TakeOptionChoice(UINT16) { return false; }

// What the advanced frame opens and what it hands to the special controls

// ShowDateTimePage: void ShowDateTimePage(MENU_ITEM& item, const Value* data)
void ShowDateTimePage(MENU_ITEM&, const Value*) {}
// OnToolbarLanguageButton: void OnToolbarLanguageButton(MENU_ITEM& item, const Value* hover)
void OnToolbarLanguageButton(MENU_ITEM&, const Value*) {}
// OnFavoritesButton: void OnFavoritesButton(MENU_ITEM& item, const Value* hover)
void OnFavoritesButton(MENU_ITEM&, const Value*) {}
// OnFanButton: void OnFanButton(MENU_ITEM& item, const Value* hover)
void OnFanButton(MENU_ITEM&, const Value*) {}
// OnLastModifiedButton: void OnLastModifiedButton(MENU_ITEM& item, const Value* data)
void OnLastModifiedButton(MENU_ITEM&, const Value*) {}
// FavoritesTabSelected: void FavoritesTabSelected(MENU_ITEM& tab, const Value* data)
void FavoritesTabSelected(MENU_ITEM&, const Value*) {}
// OnGeneralHelpHotKey: void OnGeneralHelpHotKey()
void OnGeneralHelpHotKey() {}
// Easy page: void ShowEasyPage(), void ShowAdvancedMode(), MENU_NODE* GetEasyPage()
void ShowEasyPage() {}
void ShowAdvancedMode() {}
MENU_NODE* GetEasyPage() { return nullptr; }
// gHideLogo: bool gHideLogo, read from the "Setup" variable by the session entry
bool gHideLogo = false;
// ExpandSpecialControl: void ExpandSpecialControl(MENU_NODE& body, const ControlPtr& control)
void ExpandSpecialControl(MENU_NODE&, const ControlPtr&) {}
// RebindPageNode: void RebindPageNode(MENU_NODE& page)
void RebindPageNode(MENU_NODE&) {}

// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/exit_actions.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/events/menu_events.h"
#include "gui/events/outside.h"
#include "gui/frame/advanced_frame.h"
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
void ShowMessageBox(EFI_STRING_ID, EFI_STRING_ID) {}
void ShowMessagePage(EFI_STRING_ID, EFI_STRING_ID, uint32_t) {}
bool TakesPasswordOnEnter(uintptr_t) { return false; }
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

// What the menu events call on parts that are not built yet.

// FillMessageBoxPage: void FillMessageBoxPage(const MESSAGE_DESCRIPTOR& descriptor, UINT32 result_code)
void FillMessageBoxPage(const MESSAGE_DESCRIPTOR&, UINT32) {}
// StandardMessage: const MESSAGE_DESCRIPTOR& StandardMessage(MessageRow row)
const MESSAGE_DESCRIPTOR& StandardMessage(MessageRow row) { return gMessageDescriptors[static_cast<size_t>(row)]; }
const std::array<MESSAGE_DESCRIPTOR, kMessageDescriptorCount> gMessageDescriptors{};
// The secure-boot notice: extern const MESSAGE_DESCRIPTOR kSecureBootNoticeMessage
const MESSAGE_DESCRIPTOR kSecureBootNoticeMessage{};
// BuildOptionPopupPage: void BuildOptionPopupPage()
void BuildOptionPopupPage() {}
// BindOptionPopupControl: void BindOptionPopupControl(MENU_NODE& node, const MENU_ITEM& item)
void BindOptionPopupControl(MENU_NODE&, const MENU_ITEM&) {}
// BuildPasswordPage: void BuildPasswordPage()
void BuildPasswordPage() {}
// PreparePasswordDialog: void PreparePasswordDialog(MENU_NODE& root, const MENU_ITEM& control_item)
void PreparePasswordDialog(MENU_NODE&, const MENU_ITEM&) {}
// ApplyPasswordKey: void ApplyPasswordKey(MENU_NODE& root, MENU_ITEM& item, CHAR16 key, UINT32 action)
void ApplyPasswordKey(MENU_NODE&, MENU_ITEM&, CHAR16, UINT32) {}
// RebindPageNode: void RebindPageNode(MENU_NODE& page, const PAGE_INFO& info)
void RebindPageNode(MENU_NODE&, const PAGE_INFO&) {}
// ProcessRefreshTick: void ProcessRefreshTick(MENU_NODE& node, bool& changed)
void ProcessRefreshTick(MENU_NODE&, bool&) {}
// The easy page: MENU_NODE* GetEasyPage(), void RefreshEasySensors(MENU_ITEM& item)
MENU_NODE* GetEasyPage() { return nullptr; }
void RefreshEasySensors(MENU_ITEM&) {}
// The date and time page: MENU_NODE* GetDateTimePage()
MENU_NODE* GetDateTimePage() { return nullptr; }
// The boot-order page's edited order: std::vector<UINT16>& EditedBootOrder()
std::vector<UINT16>& EditedBootOrder() {
  static std::vector<UINT16> order;
  return order;
}
// BootNowEntryItemIndex: std::optional<UINT16> BootNowEntryItemIndex(const MENU_ITEM& item)
std::optional<UINT16> BootNowEntryItemIndex(const MENU_ITEM&) { return std::nullopt; }
// FindExitAction: auto FindExitAction(UINT64 id) -> void (*)()
auto FindExitAction(UINT64) -> void (*)() { return nullptr; }
// The function keys of the pages that open them: void OnFavoritesHotKey() and the others of gHotKeyTable
void OnFavoritesHotKey() {}
void OnBootMenuHotKey() {}
void OnScreenshotHotKey() {}
void OnFanPageHotKey() {}
void OnSaveAndResetHotKey() {}
void OnPreviousValuesHotKey() {}
void OnOptimizedDefaultsHotKey() {}
void OnGeneralHelpHotKey() {}
void OnEscapeHotKey() {}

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
// Easy page: void ShowEasyPage(), void ShowAdvancedMode()
void ShowEasyPage() {}
void ShowAdvancedMode() {}
// gHideLogo: bool gHideLogo, read from the "Setup" variable by the session entry
bool gHideLogo = false;
// ExpandSpecialControl: void ExpandSpecialControl(MENU_NODE& body, const ControlPtr& control)
void ExpandSpecialControl(MENU_NODE&, const ControlPtr&) {}

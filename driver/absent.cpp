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
#include "toolkit/core/application.h"
#include "toolkit/host.h"

// The graphical setup

void SignalSetupEnter() {}
EFI_STATUS RunGraphicalSetup() { return EFI_NOT_FOUND; }
void BuildSetupPageTree(const PAGE_INFO&) {}
void OpenSetupPage(PageId) {}
void RetireSetupPage(const PAGE_INFO&) {}
void RebindMenuTree() {}
void ShowPendingPage() {}
void ConfirmResetWithoutSaving() {}
void ConfirmSaveAndExit() {}
void ConfirmExitWithoutSaving() {}
void InvalidateOpenPages() {}
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID, UINT8) { return std::nullopt; }

// The on-screen keyboard, which only the graphical setup hosts

void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }

// The exit actions' handlers of the message box's buttons, of which only the answer of a blocking box is built.
// OnMessageBoxOk: void OnMessageBoxOk(MENU_ITEM& item, const Value* data)
// OnMessageBoxCancel: void OnMessageBoxCancel(MENU_ITEM& item, const Value* data)
namespace {
void AnswerMessageBox(MENU_ITEM& item, UINT32 answer) {
  if (&item == kNoItem || MessageBoxResultCode(item) != dialog_result::kModalAnswer) return;
  gMessageBoxResult = answer;
  if (gModalDialogActive) CApplication::GetInstance().ExitModalLoop();
}
}  // namespace
void OnMessageBoxOk(MENU_ITEM& item, const Value*) { AnswerMessageBox(item, kMessageBoxAccepted); }
void OnMessageBoxCancel(MENU_ITEM& item, const Value*) { AnswerMessageBox(item, kMessageBoxRefused); }

// What the menu events call on parts that are not built yet.

// FindPageNode: MENU_NODE* FindPageNode(PageId page)
MENU_NODE* FindPageNode(PageId) { return nullptr; }
// RefreshHardwareMonitorRow: void RefreshHardwareMonitorRow(MENU_ITEM& item, const Value* data)
void RefreshHardwareMonitorRow(MENU_ITEM&, const Value*) {}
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
// FindExitAction: auto FindExitAction(UINT64 id) -> void (*)()
auto FindExitAction(UINT64) -> void (*)() { return nullptr; }
// The function keys of the pages that open them: void OnFavoritesHotKey() and the others of gHotKeyTable
void OnFavoritesHotKey() {}
void OnModeToggleHotKey() {}
void OnBootMenuHotKey() {}
void OnScreenshotHotKey() {}
void OnFanPageHotKey() {}
void OnSaveAndResetHotKey() {}
void OnPreviousValuesHotKey() {}
void OnOptimizedDefaultsHotKey() {}
void OnGeneralHelpHotKey() {}
void OnEscapeHotKey() {}

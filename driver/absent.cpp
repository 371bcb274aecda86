// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/exit_actions.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/events/menu_events.h"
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
void LeavePageByActionRequest() {}
void OnMenuItemEvent(uintptr_t, WIDGET_EVENT&) {}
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

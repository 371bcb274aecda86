// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/exit_actions.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/events/menu_events.h"
#include "gui/pages/outside.h"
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
void ShowMessageBox(EFI_STRING_ID, EFI_STRING_ID) {}
void ShowMessagePage(EFI_STRING_ID, EFI_STRING_ID, uint32_t) {}
bool TakesPasswordOnEnter(uintptr_t) { return false; }
void OnMenuItemEvent(uintptr_t, WIDGET_EVENT&) {}
void InvalidateOpenPages() {}
std::vector<std::u16string> OfferedOptionTexts() { return {}; }
Value ProgressDialogValue() { return {}; }
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID, UINT8) { return std::nullopt; }

// The message box: const std::array<MESSAGE_DESCRIPTOR, 14> gMessageDescriptors
const std::array<MESSAGE_DESCRIPTOR, 14> gMessageDescriptors{};
// FillMessageBoxPage: void FillMessageBoxPage(const MESSAGE_DESCRIPTOR&, UINT32)
void FillMessageBoxPage(const MESSAGE_DESCRIPTOR&, UINT32) {}
// gMessageBoxPage, read through: MENU_NODE* MessageBoxPage()
MENU_NODE* MessageBoxPage() { return nullptr; }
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

// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "gui/board/board_profile.h"
#include "gui/dialogs/exit_actions.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/events/menu_events.h"
#include "gui/session/outside.h"
#include "toolkit/host.h"

// The graphical setup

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

// The on-screen keyboard, which only the graphical setup hosts

void StartOnScreenKeyboard(KeyboardInput) {}
void StopOnScreenKeyboard() {}
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard() { return nullptr; }

// No option dialog runs, so a list tells its owner.
bool TakeOptionChoice(UINT16) { return false; }

// What the session entry calls in the pages and dialogs built beside it. Without them the session shows its black
// backdrop, and the POST services' own dialogs serve.

// BuildFrontPage, BuildBootOrderPage, BuildBootNowPage: void ()
void BuildFrontPage() {}
void BuildBootOrderPage() {}
void BuildBootNowPage() {}
// gMessageBoxPage, gPasswordPage, gOptionPopupPage, gProgressPage: MENU_NODE*, built by their Build*Page: void ()
MENU_NODE* gMessageBoxPage = nullptr;
MENU_NODE* gPasswordPage = nullptr;
MENU_NODE* gOptionPopupPage = nullptr;
MENU_NODE* gProgressPage = nullptr;
void BuildMessageBoxPage() {}
void BuildPasswordPage() {}
void BuildOptionPopupPage() {}
void BuildProgressPage() {}
// FreeDialogPages: void ()
void FreeDialogPages() {}
// ShowMessageBoxTexts: EFI_STATUS EFIAPI (const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* answer)
EFI_STATUS EFIAPI ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* answer) {
  return ShowPostMessageBox(title, text, type, answer);
}
// ShowGraphicalPostMenu: EFI_STATUS EFIAPI (EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
// POST_MENU_ITEM* items, UINT16 count, UINT16* selection)
EFI_STATUS EFIAPI ShowGraphicalPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                                        POST_MENU_ITEM* items, UINT16 count, UINT16* selection) {
  return ShowPostMenu(package, title, help, items, count, selection);
}
// ShowGraphicalInfoBox: EFI_STATUS EFIAPI (InfoBoxOperation operation, const CHAR16* title, const CHAR16* message,
// const CHAR16* footer, UINTN percent, void** box, POST_HOT_KEY* key_pressed)
EFI_STATUS EFIAPI ShowGraphicalInfoBox(InfoBoxOperation operation, const CHAR16* title, const CHAR16* message,
                                       const CHAR16* footer, UINTN percent, void** box, POST_HOT_KEY* key_pressed) {
  return ShowPostInfoBox(operation, title, message, footer, percent, box, key_pressed);
}

// BuildAdvancedFrame, FreeAdvancedFrame, HideTabPages: void (); FindPageNodeByFormId: MENU_NODE* (EFI_FORM_ID);
// SelectTabByFormId: void (EFI_FORM_ID); gAdvancedReturnItem: MENU_ITEM*
void BuildAdvancedFrame() {}
void FreeAdvancedFrame() {}
MENU_NODE* FindPageNodeByFormId(EFI_FORM_ID) { return nullptr; }
void HideTabPages() {}
void SelectTabByFormId(EFI_FORM_ID) {}
MENU_ITEM* gAdvancedReturnItem = nullptr;

// InitSystemInformation: void ()
void InitSystemInformation() {}
// BuildEasyPageData, EnterEasyPage: void ()
void BuildEasyPageData() {}
void EnterEasyPage() {}
// BuildDefaultFavorites, LoadFavorites: void ()
void BuildDefaultFavorites() {}
void LoadFavorites() {}
// StartQyFlash: EFI_STATUS (UINTN, UINTN, UINTN)
EFI_STATUS StartQyFlash(UINTN, UINTN, UINTN) { return EFI_UNSUPPORTED; }
// OnScreenKeyboardClaimsPoint: bool (INT32 x, INT32 y)
bool OnScreenKeyboardClaimsPoint(INT32, INT32) { return false; }

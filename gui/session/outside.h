// What the session entry reaches in the pages and dialogs that are built beside it. Each block names the header that
// will hold it.
#pragma once

#include "gui/menu/menu_types.h"
#include "platform/protocols/post_services.h"

// gui/pages/front_pages.h: each run of the graphical setup builds them once; a page that cannot be built stays null.
void BuildFrontPage();
void BuildBootOrderPage();
void BuildBootNowPage();

// gui/dialogs/*.h: the dialog pages, each made afresh; its root stays null when it cannot be built.
extern MENU_NODE* gMessageBoxPage;
extern MENU_NODE* gPasswordPage;
extern MENU_NODE* gOptionPopupPage;
extern MENU_NODE* gProgressPage;
void BuildMessageBoxPage();
void BuildPasswordPage();
void BuildOptionPopupPage();
void BuildProgressPage();
// Frees them again when the setup ends.
void FreeDialogPages();
// The POST services' dialogs while the graphical setup runs.
EFI_STATUS EFIAPI ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* answer);
// EFI_SUCCESS when an option was picked, EFI_UNSUPPORTED when a button or Esc closed the popup.
EFI_STATUS EFIAPI ShowGraphicalPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                                        POST_MENU_ITEM* items, UINT16 count, UINT16* selection);
EFI_STATUS EFIAPI ShowGraphicalInfoBox(InfoBoxOperation operation, const CHAR16* title, const CHAR16* message,
                                       const CHAR16* footer, UINTN percent, void** box, POST_HOT_KEY* key_pressed);

// gui/frame/advanced_frame.h: the advanced mode's frame, built once for each run of the graphical setup.
void BuildAdvancedFrame();
void FreeAdvancedFrame();
// The first page-list child whose form id is that; null when there is none.
MENU_NODE* FindPageNodeByFormId(EFI_FORM_ID form_id);
void HideTabPages();
// Gives the focus to the tab of that form, which opens it without a slide.
void SelectTabByFormId(EFI_FORM_ID form_id);
// The item to focus when the user comes back from the easy page.
extern MENU_ITEM* gAdvancedReturnItem;

// gui/system/system_info.h: run when the graphical setup starts.
void InitSystemInformation();

// The easy page: its information texts and nodes, made at the first entry, and the page shown afresh.
void BuildEasyPageData();
void EnterEasyPage();

// Favourites: the default list, and the user's list from "MyFav".
void BuildDefaultFavorites();
void LoadFavorites();

// The flash utility, instead of the first page or before the loop.
EFI_STATUS StartQyFlash(UINTN reserved1, UINTN reserved2, UINTN reserved3);

// The on-screen keyboard host: the keyboard is shown and takes the pointer at that point itself.
bool OnScreenKeyboardClaimsPoint(INT32 x, INT32 y);

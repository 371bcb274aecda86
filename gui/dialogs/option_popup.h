// The option popup: a titled list of choices over the page the user is on, which serves the POST services' menu while
// the graphical setup runs, and edits an engine one-of when the menu tree binds it to one.
#pragma once

#include <memory>
#include <vector>

#include "gui/menu/menu_types.h"
#include "platform/protocols/post_services.h"

// What the popup offers. Items behind the first `offered` count are not shown.
struct OPTION_POPUP_MENU {
  EFI_STRING_ID title = kNoText;  // kNoText for none.
  UINT16 count = 0;
  const POST_MENU_ITEM* items = nullptr;
  EFI_STRING_ID help = kNoText;  // The second text; kNoText for none.
  void* context = nullptr;
  UINT16 not_offered = 0;  // The trailing items that are not offered.
};

inline MENU_NODE* gOptionPopupPage = nullptr;

// The index picked (0 when none) and whether one was picked rather than a button pressed.
inline UINT16 gOptionChoice = 0;
inline UINT8 gOptionChosen = 0;

// The list handed to the popup's list widget: the text ids of the offered items and the package of their texts.
inline std::vector<EFI_STRING_ID> gOptionValues;
inline UINT16 gOptionCount = 0;
inline EFI_HII_HANDLE gOptionContext = nullptr;

// The engine control item bound to the popup's list, kept to bind it again after each rebuild.
inline std::unique_ptr<MENU_ITEM> gOptionControlItem;

// Shows the popup and waits. Returns gOptionChoice. With nothing to offer it shows the "No Valid File Available"
// box instead and returns at once.
UINT16 RunOptionPopup(EFI_HII_HANDLE package, const OPTION_POPUP_MENU& menu);

// Binds the popup's list in the subtree to a copy of the engine control item `item`.
void BindOptionPopupControl(MENU_NODE& node, const MENU_ITEM& item);

// The POST services' menu while the graphical setup runs. A null package is the setup's own. EFI_SUCCESS when an
// option was picked, EFI_UNSUPPORTED when a button closed the popup.
EFI_STATUS EFIAPI ShowGraphicalPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                                        POST_MENU_ITEM* items, UINT16 count, UINT16* selection);

void BuildOptionPopupPage();

void OnOptionPopupOk(MENU_ITEM& item, const Value* data);
void OnOptionPopupCancel(MENU_ITEM& item, const Value* data);

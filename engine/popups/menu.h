// The modal menu that other drivers show during POST.
#pragma once

#include "platform/protocols/post_services.h"

// Runs until an item without a callback is chosen, or gives EFI_ABORTED for Esc or, if the menu has any, for one of its
// abort keys instead. Callbacks may change `items` and run further menus.
//
// A null `package` is the engine's own, and a `title` or `help` of 0 is none. `selection` names the highlighted item
// on entry, throughout, and on return.
EFI_STATUS RunPopupMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, POST_MENU_ITEM* items,
                        UINT16 count, UINT16* selection);

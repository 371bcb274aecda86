// The boot menu inside the graphical setup (F8 on the easy page, or its button): a dark dialog that lists the boot
// items that are not disabled and boots the one picked at once; Cancel goes back to the page.
#pragma once

#include "gui/menu/menu_types.h"

// Rebuilt at every opening; null while it is not built.
inline MENU_NODE* gBootMenuPage = nullptr;

// Without any boot item only a message box says so.
void ShowGraphicalBootMenu();
// The same as the item callback of a button.
void ShowGraphicalBootMenu(MENU_ITEM& item, const Value* data);
void BuildBootMenuPage();

// The list's handler: kFillListTexts lists the items, another index boots that entry's item.
void FillBootMenuList(MENU_ITEM& item, INT32 index);

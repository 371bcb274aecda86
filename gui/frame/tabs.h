// The tab buttons of the frame's tab bar.
#pragma once

#include <vector>

#include "gui/frame/advanced_frame.h"

// In the order of the bar.
std::vector<MENU_NODE*> TabNodes();
// The data of a tab's item; null for an item that is no tab.
TAB_ITEM_DATA* TabDataOf(const MENU_ITEM& item);
MENU_NODE* FindTabByFormId(EFI_FORM_ID form_id);

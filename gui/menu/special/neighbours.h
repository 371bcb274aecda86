// What the special controls use of the advanced frame, which builds the page trees that hold their rows.
#pragma once

#include <span>

#include "gui/menu/menu_types.h"

// The page-list child for that engine page, passing over removed pages; null when there is none.
MENU_NODE* FindPageNode(PageId page);
// `data` holds 1 when the row loses the focus and 0 when it gains it.
void OnControlRowFocus(MENU_ITEM& item, const Value* data);
// An engine page: its container, background and body list, its rows and their prompts.
extern const std::span<const LAYOUT_PROPERTY> kPageLayout;

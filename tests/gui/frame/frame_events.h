// What the menu's event callback does for the frame's own items, so that the frame's tests can act as a user does
// before that callback is at hand: activations run the item's callback, row focus reaches the row's callback, and a
// submenu opens its page.
#pragma once

#include "gui/menu/menu_types.h"

// Points the widgets of the subtree at the test's router.
void RouteFrameEvents(MENU_NODE& root);

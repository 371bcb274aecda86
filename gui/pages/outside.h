// What these pages reach in parts of the setup that are built beside them: the session entry and the advanced frame's
// last tab.
#pragma once

#include "gui/menu/menu_types.h"

// Shows the advanced setup again, preparing the engine's data on the first call.
void EnterGraphicalSession();

// The tab of the advanced frame that was selected last; null for none.
MENU_ITEM* LastSelectedTabItem();

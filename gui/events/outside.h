// What the menu events reach on the easy page and the date and time page, which keep their own state elsewhere.
#pragma once

#include "gui/menu/menu_types.h"

// The easy page's root, while it exists, and the readings of its sensor graphs.
MENU_NODE* GetEasyPage();
void RefreshEasySensors(MENU_ITEM& item);

// The date and time page's root, while it exists.
MENU_NODE* GetDateTimePage();

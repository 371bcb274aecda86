// The front page, the boot-order page and the boot-now page.
#pragma once

#include "gui/menu/menu_types.h"

inline MENU_NODE* gFrontPage = nullptr;
inline MENU_NODE* gBootOrderPage = nullptr;
inline MENU_NODE* gBootNowPage = nullptr;

// The front page's tiles in the order that the user gave them.
inline TagList gFrontPageOrder;

// The advanced mode's frame: the tabs with one subtree for each engine page.
#pragma once

#include "gui/menu/menu_types.h"

inline MENU_NODE* gAdvancedFrame = nullptr;
// The page node of the engine page shown in the frame.
inline MENU_NODE* gShownEnginePage = nullptr;

// While the shown page was reached from the favourites tab, and how many pages deep from there.
inline bool gFavoritesNavigation = false;
inline UINT8 gBackHistoryDepth = 0;

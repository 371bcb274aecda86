// The easy page: the one-screen overview of the board, and what other pages ask of it.
#pragma once

#include "gui/menu/menu_types.h"

// Between the advanced frame and the easy page; the easy page builds itself on first use.
void ShowEasyPage();
void ShowAdvancedMode();
// The page's root, while it exists.
MENU_NODE* GetEasyPage();
// The page's information texts and nodes, made at the first entry into the setup.
void BuildEasyPageData();
// The readings of the page's sensor graphs, which the menu events refresh.
void RefreshEasySensors(MENU_ITEM& item);

// Reads the fan-curve data and the fan speeds again and redraws the page's fan panel; the fan page calls it after a
// change, so that the overview shows the fans as they now run.
void RefreshEasyFanPreview();

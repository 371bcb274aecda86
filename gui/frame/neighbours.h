// What the frame's buttons and tabs open, which other pages of the graphical setup provide.
#pragma once

#include "gui/menu/menu_types.h"

void ShowDateTimePage(MENU_ITEM& item, const Value* data);
void OnToolbarLanguageButton(MENU_ITEM& item, const Value* hover);
void OnFavoritesButton(MENU_ITEM& item, const Value* hover);
void OnFanButton(MENU_ITEM& item, const Value* hover);
void OnLastModifiedButton(MENU_ITEM& item, const Value* data);
void FavoritesTabSelected(MENU_ITEM& tab, const Value* data);
// Between the advanced frame and the easy page; the easy page builds itself on first use.
void ShowEasyPage();
void ShowAdvancedMode();
// The easy page's root, while it exists.
MENU_NODE* GetEasyPage();

// Whether the "Setup" variable asks for the frame without its small logo; the session entry reads it.
extern bool gHideLogo;

// What the exit actions reach on pages that keep their own state: the front page's layout, the boot-order page's
// edited order, the easy page, the favourites (gui/favorites/favorites.h), the fan page and the flash utility.
#pragma once

#include <vector>

#include "gui/favorites/favorites.h"
#include "gui/menu/menu_types.h"

// Writes "FPLayoutOrder" when the user rearranged the front page.
void SaveFrontPageLayout();

// The boot-order page's edited order, slot by slot as the working cache holds "BootOrder" ("Disabled" placeholders
// included); empty while the user has moved nothing.
std::vector<UINT16>& EditedBootOrder();

// The easy page and its state.
extern MENU_NODE* gEasyPage;
extern UINT8 gTuningMode;
void SetSystemTuningMode(UINT8 mode);
void SyncTuningModeCache();
void CheckTuningModeOverride();
void ReadTuningMode();
void RefreshTuningDisplay();
void RefreshMemoryProfile(bool forced);
// Copies the easy page's edited boot order into the working cache, then drops it.
void CopyQyBootOrderToCache();
// Drops the easy page's edited boot order without copying it.
void FreeQyBootOrder();
void FreeBootPriorityList();
void BuildBootPriorityList();

extern MENU_NODE* gFanPage;

// Exit action 0x27: the flash utility.
void StartQyFlashAction();

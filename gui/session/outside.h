// What the session entry reaches in parts of the setup that keep their own state: the easy page, the favourites and
// the flash utility.
#pragma once

#include "platform/uefi/base.h"

// The easy page's information texts and nodes, made at the first entry. The page itself is shown through the frame's
// ShowEasyPage (gui/frame/neighbours.h).
void BuildEasyPageData();
// Its nodes and widgets, when the setup ends.
void FreeEasyPage();

// Favourites (gui/favorites/favorites.h): the default list, and the user's list from "MyFav".
void BuildDefaultFavorites();
void LoadFavorites();

// The flash utility, instead of the first page or before the loop.
EFI_STATUS StartQyFlash(UINTN reserved1, UINTN reserved2, UINTN reserved3);

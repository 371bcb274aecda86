// The Internet update, as the flash utility reaches it: it fetches an update file from the update server and hands it
// to the flash utility's write.
#pragma once

#include "gui/menu/menu_types.h"

// True when the firmware's network stack is on; otherwise it may ask to turn it on and reset.
bool EnsureNetworkStackEnabled();

// The callback of the flash page's Internet button and of the method page's Internet choice. It hears null on
// activation, and 0 or 1 when the pointer enters or leaves the button.
void StartInternetUpdate(MENU_ITEM& item, const Value* data);

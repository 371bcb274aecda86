// What these pages reach in parts of the setup that are built beside them: the session entry.
#pragma once

#include "gui/menu/menu_types.h"

// Shows the advanced setup again, preparing the engine's data on the first call.
void EnterGraphicalSession();

// What these pages reach in parts of the setup that are built beside them: the message box's results and the session
// entry.
#pragma once

#include "gui/dialogs/message_box.h"
#include "gui/menu/menu_types.h"

// What the message box's Ok does after the boot pages asked: write the edited boot order and go to the front page, or
// only go there.
inline constexpr UINT32 kResultWriteBootOrder = 15;
inline constexpr UINT32 kResultLeaveBootNow = 24;

// Shows the advanced setup again, preparing the engine's data on the first call.
void EnterGraphicalSession();

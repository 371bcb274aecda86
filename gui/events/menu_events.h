// The one event callback of every interactive node, and the navigation state that it keeps.
#pragma once

#include "gui/menu/menu_types.h"
#include "toolkit/widgets/widget_events.h"

// The form of the engine page that the user is on.
inline EFI_FORM_ID gCurrentFormId = 0;

// Turns a widget's event into its effect; the user data is the widget's MENU_ITEM.
void OnMenuItemEvent(uintptr_t user_data, WIDGET_EVENT& event);

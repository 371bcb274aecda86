// What an item shows now: its text or value, and its state.
#pragma once

#include "gui/menu/menu_types.h"
#include "toolkit/widgets/widget.h"

// The item's text or value, or the empty value when it has none. A text is a u16string, a number (an option index, a
// check box, a numeric value) a uint64_t, a date or time an EFI_TIME, an order a TagList.
Value GetItemValue(MENU_ITEM& item);

// The WidgetState from the conditions of the control behind the item; Normal for items without one.
WidgetState GetItemState(const MENU_ITEM& item);

// The date and time dialog, opened from the clock of the advanced frame and of the easy page. It follows the board's
// clock second by second until the user starts editing a field; Save hands the edited time to the clock, Cancel goes
// back without writing. The menu tree moves each typed field into gEditedTime within its range (gui/events).
#pragma once

#include "gui/menu/menu_types.h"
#include "platform/uefi/system_table.h"

// The date and time as the page shows them and the user edits them.
inline EFI_TIME gEditedTime{};
// While the page follows the clock: from its opening until the user starts editing a field.
inline bool gLiveTime = false;

// The page's root while it exists; it is made afresh at each opening.
MENU_NODE* GetDateTimePage();

// Item callback of the clock displays: reads the clock and opens the page.
void ShowDateTimePage(MENU_ITEM& item, const Value* data);
void BuildDateTimePage();

// Callback of the six fields: with data the user starts editing, without it a value was stored.
void OnTimeFieldEdit(MENU_ITEM& item, const Value* data);
// The page's periodic tick.
void RefreshLiveTime(MENU_ITEM& item, const Value* data);
// Sets the clock and goes back to the page underneath; a clock that refuses the time says so, and the page stays.
void SaveEditedTime(MENU_ITEM& item, const Value* data);
void CancelEditedTime(MENU_ITEM& item, const Value* data);

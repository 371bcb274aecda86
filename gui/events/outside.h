// What the menu events reach on pages and parts that keep their own state elsewhere: the special controls' rebinding
// and refresh ticks, the easy page, the date and time page, the boot-order page's edited order and the exit actions.
#pragma once

#include <optional>
#include <vector>

#include "gui/menu/menu_types.h"

// Points a page and its rows at the engine's current tables again, and expands its special controls afresh.
void RebindPageNode(MENU_NODE& page, const PAGE_INFO& info);
// One refresh tick over a subtree; `changed` is set when a value was read anew.
void ProcessRefreshTick(MENU_NODE& node, bool& changed);

// The easy page's root, while it exists, and the readings of its sensor graphs.
MENU_NODE* GetEasyPage();
void RefreshEasySensors(MENU_ITEM& item);

// The date and time page's root, while it exists.
MENU_NODE* GetDateTimePage();

// The boot-order page's edited order, slot by slot as the working cache holds "BootOrder"; empty while the user has
// moved nothing.
std::vector<UINT16>& EditedBootOrder();

// The boot item that an entry of the boot-now page boots; nothing for another item.
std::optional<UINT16> BootNowEntryItemIndex(const MENU_ITEM& item);

// The handler of the exit action `id`; null when the table has none.
auto FindExitAction(UINT64 id) -> void (*)();

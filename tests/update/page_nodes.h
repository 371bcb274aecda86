// What the flash utility's tests look for on a page: a node by its record's own id, and the message box's rows.
#pragma once

#include <vector>

#include "gui/menu/menu_types.h"

inline constexpr UINT32 kMessageTitle = 65;
inline constexpr UINT32 kMessageText = 66;
inline constexpr UINT32 kMessageOk = 67;
inline constexpr UINT32 kMessageNo = 68;

// The node of the record with this own id anywhere below `page`, or null.
inline MENU_NODE* Own(MENU_NODE* page, UINT32 own_id) {
  std::vector<MENU_NODE*> open = {page};
  while (!open.empty()) {
    MENU_NODE* node = open.back();
    open.pop_back();
    if (!node) continue;
    if (node->record_id == own_id) return node;
    for (MENU_NODE* child = node->first_child; child; child = child->next) open.push_back(child);
  }
  return nullptr;
}

// The nodes and items that the frame makes one at a time: they live until the frame is freed.
#pragma once

#include <memory>

#include "gui/menu/menu_types.h"

struct NodeSpec {
  WidgetKind kind;
  UINT32 key;
  ValueType value_type = ValueType::None;
  bool interactive = false;
};

// A node with dirty level 4 and, unless `item` is null, that item.
MENU_NODE& NewFrameNode(const NodeSpec& spec, MENU_ITEM* item);
MENU_ITEM& NewFrameItem(ItemCategory category, ItemSubtype subtype, std::unique_ptr<ITEM_DATA> data = nullptr);

// The node of `spec` with a new item, appended to `parent`.
MENU_NODE& AppendFrameNode(MENU_NODE& parent, const NodeSpec& spec, ItemCategory category, ItemSubtype subtype,
                           std::unique_ptr<ITEM_DATA> data = nullptr);

// Forgets every node and item made here.
void FreeFrameNodes();

#include "gui/frame/frame_nodes.h"

#include <vector>

#include "gui/menu/tree.h"

namespace {

std::vector<std::unique_ptr<MENU_NODE>> gNodes;
std::vector<std::unique_ptr<MENU_ITEM>> gItems;

}  // namespace

MENU_NODE& NewFrameNode(const NodeSpec& spec, MENU_ITEM* item) {
  auto& node = *gNodes.emplace_back(std::make_unique<MENU_NODE>());
  node.widget_kind = spec.kind;
  node.node_key = spec.key;
  node.value_type = spec.value_type;
  node.interactive = spec.interactive;
  node.item = item;
  node.dirty = dirty::kValue;
  return node;
}

MENU_ITEM& NewFrameItem(ItemCategory category, ItemSubtype subtype, std::unique_ptr<ITEM_DATA> data) {
  auto& item = *gItems.emplace_back(std::make_unique<MENU_ITEM>());
  item.category = category;
  item.subtype = subtype;
  item.data = std::move(data);
  return item;
}

MENU_NODE& AppendFrameNode(MENU_NODE& parent, const NodeSpec& spec, ItemCategory category, ItemSubtype subtype,
                           std::unique_ptr<ITEM_DATA> data) {
  MENU_NODE& node = NewFrameNode(spec, &NewFrameItem(category, subtype, std::move(data)));
  AppendChildNode(parent, node);
  return node;
}

void FreeFrameNodes() {
  gNodes.clear();
  gItems.clear();
}

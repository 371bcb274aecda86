#include "gui/menu/tree.h"

#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "toolkit/widgets/widget.h"

CView* MENU_NODE::View() const {
  if (bare_view) return bare_view.Get();
  CWidget* shown = widget.Get();
  return shown ? shown->GetView() : nullptr;
}

MENU_NODE* AppendChildNode(MENU_NODE& parent, MENU_NODE& node) {
  MENU_NODE* last = parent.first_child;
  while (last && last->next) last = last->next;
  node.parent = &parent;
  node.next = nullptr;
  node.previous = last;
  if (last) {
    last->next = &node;
  } else {
    parent.first_child = &node;
  }
  return last;
}

void RemoveChildNode(MENU_NODE& parent, MENU_NODE& node) {
  if (parent.first_child == &node) parent.first_child = node.previous ? node.previous : node.next;
  if (node.previous) node.previous->next = node.next;
  if (node.next) node.next->previous = node.previous;
}

MENU_NODE* FindNodeByKey(MENU_NODE* root, UINT32 key) {
  if (!root) return nullptr;
  for (MENU_NODE* child = root->first_child; child; child = child->next) {
    if (child->node_key == key) return child;
    if (MENU_NODE* found = FindNodeByKey(child, key)) return found;
  }
  return nullptr;
}

MENU_NODE* FindNodeByItem(const MENU_ITEM* item, MENU_NODE* root) {
  if (!root) return nullptr;
  if (root->item == item) return root;
  for (MENU_NODE* child = root->first_child; child; child = child->next) {
    if (MENU_NODE* found = FindNodeByItem(item, child)) return found;
  }
  return nullptr;
}

namespace {

bool ShowsOrHasNoWidget(const MENU_NODE& node) {
  CWidget* shown = node.widget.Get();
  return !shown || (shown->GetView() && shown->GetView()->IsVisible());
}

}  // namespace

MENU_NODE* FindPageContainer(MENU_NODE* node) {
  if (!node) return nullptr;
  if (node->HasItem() && node->item->IsEngine(engine_item::kPageBody)) return node;
  for (MENU_NODE* child = node->first_child; child; child = child->next) {
    MENU_NODE* found = FindPageContainer(child);
    if (found && ShowsOrHasNoWidget(*found)) return found;
  }
  return nullptr;
}

namespace {

// Items that the node only borrows from another page.
bool OwnsItem(const MENU_NODE& node) {
  return node.HasItem() && node.record_id != record_id::kOptionPopupList &&
         !node.item->IsGraphical(graphical_item::kPasswordRow);
}

// A widget that outlives its node (a page that frees its tree before it releases the widgets) must not report an item
// that is gone, nor pass for the page of a new item that the pool puts at the same address.
void DeleteItem(MENU_NODE& node) {
  if (CWidget* widget = node.widget.Get()) {
    widget->SetCallback(nullptr);
    widget->SetUserData(0);
    if (CView* view = widget->GetView(); view && view->Options().tag == reinterpret_cast<uintptr_t>(node.item)) {
      view->Options().tag = 0;
    }
  }
  if (gShownPageItem == node.item) gShownPageItem = nullptr;
  delete node.item;
}

}  // namespace

void FreeNodeTree(MENU_NODE* root) {
  if (!root) return;
  for (MENU_NODE* child = root->first_child; child;) {
    MENU_NODE* const next = child->next;
    FreeNodeTree(child);
    child = next;
  }
  FreePropertyList(root->properties);
  if (OwnsItem(*root)) DeleteItem(*root);
  root->item = nullptr;
  root->widget = nullptr;
  root->bare_view = nullptr;
}

#include "toolkit/containers/ordered_layout.h"

#include <algorithm>

void COrderedLayout::ChildAdded(CView& view, CView& child) {
  AddItem(child);
  Arrange(view);
}

void COrderedLayout::ChildRemoved(CView& view, CView& child) {
  std::erase_if(items_, [&](const Weak<CView>& item) { return !item || item == &child; });
  Arrange(view);
}

void COrderedLayout::AddItem(CView& child) {
  if (std::find(items_.begin(), items_.end(), &child) == items_.end()) items_.emplace_back(&child);
}

void COrderedLayout::ApplyOrder(CView& view) {
  const Ref self = this;
  const Ref held = &view;
  std::erase_if(items_, [&](const Weak<CView>& item) { return !item || item->GetParent() != &view; });
  if (items_.empty()) return;
  for (const Ref<CView>& item : std::vector<Ref<CView>>(items_.begin(), items_.end())) view.MoveChildToEnd(*item);
  Arrange(view);
}

CView* COrderedLayout::LastItem() const {
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    if (*item) return *item;
  }
  return nullptr;
}

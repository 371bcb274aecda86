// The part that list, tree and row layouts share: the children in the order in which they arrived, an order that a
// container may change and then impose on the view's children.
#pragma once

#include <vector>

#include "toolkit/core/layout_manager.h"
#include "toolkit/core/view.h"

class COrderedLayout : public CLayoutManager {
 public:
  void ChildAdded(CView& view, CView& child) override;
  // The child leaves the order too, so that nothing keeps a view that has gone.
  void ChildRemoved(CView& view, CView& child) override;

  // Once each.
  void AddItem(CView& child);
  // Moves the items behind the view's other children, in item order, and lays the view out again. Children that are
  // not items, such as a tree node's title, keep their places in front.
  void ApplyOrder(CView& view) override;

  // May be reordered; the views show the new order after ApplyOrder.
  std::vector<Weak<CView>>& Items() { return items_; }
  CView* LastItem() const;

 private:
  std::vector<Weak<CView>> items_;
};

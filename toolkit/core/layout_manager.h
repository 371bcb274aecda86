// What places the children of a view.
#pragma once

#include "toolkit/core/references.h"

class CView;

class CLayoutManager : public Counted {
 public:
  virtual void Arrange(CView& view) = 0;
  virtual void ChildAdded(CView& /*view*/, CView& /*child*/) {}
  // The child has left the tree but still exists.
  virtual void ChildRemoved(CView& /*view*/, CView& /*child*/) {}
  // Puts the view's children in the order that the layout keeps, if it keeps one, and lays them out again.
  virtual void ApplyOrder(CView& /*view*/) {}
};

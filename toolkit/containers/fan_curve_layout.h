// Keeps the points of a fan curve in order while the user drags them: each inner point stays between its neighbours
// in temperature, and the duty never falls from left to right. While a point is dragged, a tooltip tells its
// temperature and duty.
//
// The layout places nothing itself. Every child of the point area becomes a point that the pointer moves, in the order
// the children were added; the page places them, and the editor shows those that the mode lets the user move.
#pragma once

#include <vector>

#include "toolkit/core/layout_manager.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/core/view.h"

class CFanCurveLayout final : public CLayoutManager {
 public:
  static constexpr size_t kMaxPoints = 11;  // Further children are not points.

  CFanCurveLayout() = default;
  ~CFanCurveLayout() override;

  void Arrange(CView&) override {}
  void ChildAdded(CView& view, CView& child) override;
  void ChildRemoved(CView& view, CView& child) override;

  // Null until the first point arrives.
  CView* GetArea() const { return area_; }
  size_t Count() const { return points_.size(); }
  // Null once the point is gone.
  CView* PointAt(size_t index) const { return index < points_.size() ? points_[index].view.Get() : nullptr; }

  // Stored for the fan page; the layout does not read them.
  int margin_left = 0;
  int margin_top = 0;
  int margin_right = 0;
  int margin_bottom = 0;
  // Points are held in order only while this is set.
  bool enabled = true;

 private:
  enum class Rule { Horizontal, Vertical };
  class RuleNode;
  struct Point {
    Weak<CView> view;
    Ref<CListenerNode> horizontal;
    Ref<CListenerNode> vertical;
  };

  void Apply(Rule rule);
  void HoldBetweenNeighbours(size_t index);
  void HoldDutyInOrder(size_t index);
  void ShowTooltip(CView& point) const;

  Weak<CView> area_;
  std::vector<Point> points_;
};

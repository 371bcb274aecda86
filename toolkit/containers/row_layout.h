// Places a view's children in rows: left to right from the top-left corner, starting a new row where a child would pass
// the right edge, and stepping around children that keep their own places (free-moving ones). The other mode fills
// from the bottom-right corner leftwards, as a bar of buttons does.
//
//   Ref layout = new CRowLayout;
//   layout->margin_x = layout->spacing_x = 5;
//   popup.SetLayout(layout);
//   popup.SetHeight(layout->GetContentHeight());
#pragma once

#include <vector>

#include "toolkit/core/layout_manager.h"
#include "toolkit/core/view.h"

class CRowLayout final : public CLayoutManager {
 public:
  // Any other mode lays rows from the top-left.
  static constexpr uint32_t kFillFromBottomRight = 3;

  void Arrange(CView& view) override;
  void ChildAdded(CView& view, CView& child) override;
  void ChildRemoved(CView& view, CView&) override { Arrange(view); }

  // Children in the order of their arrival, which Reorder imposes on the view. A child that leaves stays here until
  // then.
  void Append(CView& child) { items_.emplace_back(&child); }
  std::vector<Weak<CView>>& Items() { return items_; }
  // Puts the view's children that are items in item order, after the others, and lays the view out again.
  void Reorder(CView& view);

  // What the last layout needed from the top of the highest child to the bottom of the lowest, with a margin above
  // and below; -1 before the first layout. Children after the first hidden one do not count.
  int GetContentHeight() const { return content_height_; }

  // Set them before the layout is attached, or before the next layout.
  int margin_x = 0;  // Where each row starts,
  int margin_y = 0;  // and the first.
  int spacing_x = 0;
  int spacing_y = 0;
  uint32_t mode = 0;

 private:
  using Placed = std::vector<const CView*>;

  void ArrangeOnce(CView& view);
  void ArrangeRows(CView& view, Placed& placed) const;
  void ArrangeFromBottomRight(CView& view, Placed& placed) const;
  void MeasureContent(const CView& view);

  std::vector<Weak<CView>> items_;
  int content_height_ = -1;
  bool arranging_ = false;
  bool arrange_again_ = false;
};

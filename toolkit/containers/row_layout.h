// Places a view's children in rows: left to right from the top-left corner, starting a new row where a child would pass
// the right edge, and stepping around children that keep their own places (free-moving ones). The other mode fills
// from the bottom-right corner leftwards, as a bar of buttons does.
//
//   Ref layout = new CRowLayout;
//   layout->margin_x = layout->spacing_x = 5;
//   popup.SetLayout(layout);
//   popup.SetHeight(layout->GetContentHeight());
#pragma once

#include "toolkit/containers/arrangement_passes.h"

#include <vector>

#include "toolkit/containers/ordered_layout.h"
#include "toolkit/core/view.h"

// The children keep the order of their arrival, which ApplyOrder imposes on the view.
class CRowLayout final : public COrderedLayout {
 public:
  // Any other mode lays rows from the top-left.
  static constexpr uint32_t kFillFromBottomRight = 3;

  void Arrange(CView& view) override;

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

  int content_height_ = -1;
  ArrangementPasses passes_;
};

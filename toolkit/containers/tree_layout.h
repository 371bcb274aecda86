// Places a tree node's title and child items one below the other, all indented past the node's expander, and works
// out how tall the node has to be to show them.
#pragma once

#include "toolkit/containers/arrangement_passes.h"

#include "toolkit/containers/ordered_layout.h"

class CTreeLayout final : public COrderedLayout {
 public:
  // Children start this far right of the indent.
  static constexpr int kExpanderWidth = 20;

  void Arrange(CView& view) override;

  // What the last Arrange found: from the highest top to the lowest bottom of the shown children, with the top margin
  // above and below. -1 until then.
  int GetContentHeight() const { return content_height_; }
  // The children that the node folds, which are the children announced to the layout.
  size_t ChildCount() { return Items().size(); }

  // These show at the next Arrange.
  void SetIndent(int indent) { indent_ = indent; }
  void SetTopMargin(int margin) { top_margin_ = margin; }
  void SetRightMargin(int margin) { right_margin_ = margin; }  // Kept for the page code; the layout ignores it.
  void SetSpacing(int spacing) { spacing_ = spacing; }
  int GetRightMargin() const { return right_margin_; }

 private:
  int indent_ = 0;
  int top_margin_ = 0;
  int right_margin_ = 0;
  int spacing_ = 0;
  int content_height_ = -1;
  ArrangementPasses passes_;
};

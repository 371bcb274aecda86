// Stacks a view's children one after another, downwards or rightwards, from a start position and with a gap between
// them. Hidden children and those that move freely take no room.
//
//   const Ref layout = new CVerticalLayout;
//   layout->SetSpacing(4);
//   content.SetLayout(layout);
#pragma once

#include "toolkit/containers/arrangement_passes.h"

#include "toolkit/containers/ordered_layout.h"

class CVerticalLayout final : public COrderedLayout {
 public:
  // Rightwards unless `vertical`.
  explicit CVerticalLayout(bool vertical = true) : vertical_(vertical) {}

  void Arrange(CView& view) override;

  bool IsVertical() const { return vertical_; }
  int GetStart() const { return start_; }
  int GetSpacing() const { return spacing_; }
  // These show at the next Arrange.
  void SetVertical(bool vertical) { vertical_ = vertical; }
  void SetStart(int start) { start_ = start; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

 private:
  bool vertical_;
  int start_ = 0;
  int spacing_ = 0;
  ArrangementPasses passes_;
};

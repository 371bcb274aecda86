#include "toolkit/containers/tree_layout.h"

#include <algorithm>

namespace {

// As in the vertical layout: moving a child asks for another arrangement, which a further pass serves.
constexpr int kMostPasses = 4;

}  // namespace

void CTreeLayout::Arrange(CView& view) {
  if (arranging_) {
    arrange_again_ = true;
    return;
  }
  const Ref self = this;
  arranging_ = true;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    arrange_again_ = false;
    int top = top_margin_;
    for (const Ref<CView>& child : view.Children()) {
      if (child->GetParent() != &view || !child->IsVisible()) continue;
      child->SetLeft(indent_ + kExpanderWidth);
      child->SetTop(top);
      top += child->GetHeight() + spacing_;
    }
    if (!arrange_again_) break;
  }
  arranging_ = false;

  // A hidden first child counts as a child at 0 of no height.
  const CView* first = view.GetFirstChild();
  const bool first_shown = first && first->IsVisible();
  int highest = first_shown ? first->GetTop() : 0;
  int lowest = first_shown ? first->GetTop() + first->GetHeight() : 0;
  for (const auto& child : view.Children()) {
    if (!child->IsVisible()) continue;
    highest = std::min(highest, child->GetTop());
    lowest = std::max(lowest, child->GetTop() + child->GetHeight());
  }
  content_height_ = highest != lowest ? lowest - highest + 2 * top_margin_ : 0;
}

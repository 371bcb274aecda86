#include "toolkit/containers/tree_layout.h"

#include <algorithm>

void CTreeLayout::Arrange(CView& view) {
  const Ref self = this;
  const bool ran = passes_.Run([&] {
    int top = top_margin_;
    for (const Ref<CView>& child : view.Children()) {
      if (child->GetParent() != &view || !child->IsVisible()) continue;
      child->SetLeft(indent_ + kExpanderWidth);
      child->SetTop(top);
      top += child->GetHeight() + spacing_;
    }
  });
  if (!ran) return;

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

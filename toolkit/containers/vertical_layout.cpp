#include "toolkit/containers/vertical_layout.h"

namespace {

// Moving a child makes the view lay itself out again, which comes back here. Such a request is served by a further
// pass of the running arrangement instead, and two passes place every child unless a child keeps resizing.
constexpr int kMostPasses = 4;

}  // namespace

void CVerticalLayout::Arrange(CView& view) {
  if (arranging_) {
    arrange_again_ = true;
    return;
  }
  const Ref self = this;
  arranging_ = true;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    arrange_again_ = false;
    int position = start_;
    for (const Ref<CView>& child : view.Children()) {
      if (child->GetParent() != &view || !child->IsVisible() || child->Options().free_moving) continue;
      if (vertical_) {
        child->SetTop(position);
        position += child->GetHeight() + spacing_;
      } else {
        child->SetLeft(position);
        position += child->GetWidth() + spacing_;
      }
    }
    if (!arrange_again_) break;
  }
  arranging_ = false;
}

#include "toolkit/containers/vertical_layout.h"

void CVerticalLayout::Arrange(CView& view) {
  const Ref self = this;
  passes_.Run([&] {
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
  });
}

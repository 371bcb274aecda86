#include "toolkit/containers/row_layout.h"

#include <algorithm>

namespace {

// From the right edge of the view in the bottom-right mode, and between its children.
constexpr float kEndMargin = 10;
constexpr float kFillGap = 15;

SkRect RectOf(const CView& view) {
  return SkRect::MakeXYWH(view.GetLeft(), view.GetTop(), view.GetWidth(), view.GetHeight());
}

// The first placed view that the rectangle overlaps. Views that only touch do not overlap, nor do empty ones.
const CView* FirstHit(const std::vector<const CView*>& placed, const SkRect& rect) {
  const auto hit =
      std::find_if(placed.begin(), placed.end(), [&](const CView* view) { return RectOf(*view).intersects(rect); });
  return hit == placed.end() ? nullptr : *hit;
}

void Place(CView& child, float x, float y) {
  child.SetLeft(static_cast<int>(x));
  child.SetTop(static_cast<int>(y));
}

bool KeepsItsPlace(const CView& child) { return child.Options().free_moving; }

}  // namespace

void CRowLayout::Arrange(CView& view) {
  const Ref self = this;
  const Ref held = &view;
  passes_.Run([&] { ArrangeOnce(view); });
}

void CRowLayout::ArrangeOnce(CView& view) {
  const auto children = view.Children();
  Placed placed;
  if (mode == kFillFromBottomRight) {
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (KeepsItsPlace(**child)) placed.push_back(*child);
    }
    ArrangeFromBottomRight(view, placed);
  } else {
    for (const auto& child : children) {
      if (KeepsItsPlace(*child)) placed.push_back(child);
    }
    ArrangeRows(view, placed);
  }
  MeasureContent(view);
}

void CRowLayout::ArrangeRows(CView& view, Placed& placed) const {
  for (const Ref<CView>& child : view.Children()) {
    if (KeepsItsPlace(*child)) continue;
    const auto width = static_cast<float>(child->GetWidth());
    const auto height = static_cast<float>(child->GetHeight());
    float x = margin_x;
    float y = margin_y;
    while (const CView* hit = FirstHit(placed, SkRect::MakeXYWH(x, y, width, height))) {
      const SkRect obstacle = RectOf(*hit);
      x = spacing_x + obstacle.right();
      if (view.GetWidth() < width + x) {
        x = margin_x;
        y = spacing_y + obstacle.bottom();
      }
    }
    Place(*child, x, y);
    placed.push_back(child);
  }
}

void CRowLayout::ArrangeFromBottomRight(CView& view, Placed& placed) const {
  const auto children = view.Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (KeepsItsPlace(**child)) continue;
    const auto width = static_cast<float>((*child)->GetWidth());
    const auto height = static_cast<float>((*child)->GetHeight());
    float x = view.GetWidth() - kEndMargin - width;
    float y = view.GetHeight() - height;
    while (const CView* hit = FirstHit(placed, SkRect::MakeXYWH(x, y, width, height))) {
      const SkRect obstacle = RectOf(*hit);
      x = obstacle.left() - width - kFillGap;
      if (x < 0) {
        x = margin_x;
        y = spacing_y + obstacle.bottom();
      }
    }
    Place(**child, x, y);
    placed.push_back(*child);
  }
}

void CRowLayout::MeasureContent(const CView& view) {
  int top = 0;
  int bottom = 0;
  bool first = true;
  for (const Ref<CView>& child : view.Children()) {
    if (!child->IsVisible()) break;
    const int child_bottom = child->GetTop() + child->GetHeight();
    top = first ? child->GetTop() : std::min(top, child->GetTop());
    bottom = first ? child_bottom : std::max(bottom, child_bottom);
    first = false;
  }
  content_height_ = top == bottom ? 0 : bottom - top + 2 * margin_y;
}

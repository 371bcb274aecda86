/*
 * Dragging is followed through view events: coming to the front picks a child up, and changes of
 * its left or top go to the subclass's OnDraggedMoved. home_ is where the dragged child belongs
 * and swap_ the place it won by trading; Drop moves it to one of the two. PickUp has to choose the
 * dragged child and take its home before the movement rules compare against it.
 */
#include "toolkit/containers/drag_order_layout.h"

#include <algorithm>

#include "toolkit/widgets/window.h"

namespace {

using Direction = CDragOrderLayout::Direction;

Direction Across(Direction direction) {
  return direction == Direction::Horizontal ? Direction::Vertical : Direction::Horizontal;
}

int Coordinate(SkIPoint point, Direction direction) {
  return direction == Direction::Horizontal ? point.x() : point.y();
}

int PlaceOf(const CView& view, Direction direction) {
  return direction == Direction::Horizontal ? view.GetLeft() : view.GetTop();
}

int SizeOf(const CView& view, Direction direction) {
  return direction == Direction::Horizontal ? view.GetWidth() : view.GetHeight();
}

void SetPlace(CView& view, Direction direction, int place) {
  if (direction == Direction::Horizontal) return view.SetLeft(place);
  view.SetTop(place);
}

SkIPoint CornerOf(const CView& view) { return {view.GetLeft(), view.GetTop()}; }

void MoveTo(CView& view, SkIPoint place) {
  view.SetLeft(place.x());
  view.SetTop(place.y());
}

bool Overlap(const CView& a, const CView& b, Direction direction) {
  const int a_start = PlaceOf(a, direction);
  const int b_start = PlaceOf(b, direction);
  // Touching ends do not overlap: 0 to 10 and 10 to 20 are apart. Equal starts count even when a
  // size is zero.
  return a_start == b_start || (a_start < b_start + SizeOf(b, direction) && b_start < a_start + SizeOf(a, direction));
}

CView* LastVisibleChild(const CView& view) {
  const auto children = view.Children();
  const auto last =
      std::find_if(children.rbegin(), children.rend(), [](const auto& child) { return child->IsVisible(); });
  return last == children.rend() ? nullptr : last->Get();
}

}  // namespace

class CDragOrderLayout::Handler final : public CListenerNode {
 public:
  enum class Role { Horizontal, Vertical, PickUp };

  Handler(CDragOrderLayout& layout, Role role) : layout_(&layout), role_(role) {}

  void Invoke() override {
    const Ref<CDragOrderLayout> layout = layout_;
    if (!layout || !layout->dragged_ || !layout->content_) return;
    switch (role_) {
      case Role::Horizontal: return layout->OnDraggedMoved(Direction::Horizontal);
      case Role::Vertical: return layout->OnDraggedMoved(Direction::Vertical);
      case Role::PickUp: return layout->PickUp();
    }
  }

 private:
  Weak<CDragOrderLayout> layout_;
  Role role_;
};

CDragOrderLayout::CDragOrderLayout()
    : horizontal_(new Handler(*this, Handler::Role::Horizontal)),
      vertical_(new Handler(*this, Handler::Role::Vertical)),
      pick_up_(new Handler(*this, Handler::Role::PickUp)) {}

CDragOrderLayout::~CDragOrderLayout() = default;

void CDragOrderLayout::ChildAdded(CView& view, CView& child) {
  const Ref held = &child;
  content_ = &view;
  std::erase_if(items_, [](const Item& item) { return !item.view; });
  ViewOptions& options = child.Options();
  // The old flag is stored before it is overwritten below, so that ChildRemoved can put it back.
  items_.push_back({&child, options.free_moving});
  options.pointer_target = true;
  options.free_moving = true;
  if (CWindow* window = child.GetListener() ? child.GetListener()->AsWindow() : nullptr) {
    window->move_by_drag = true;
    window->move_tracker.target.axes = AxisMode::Both;
  }
  OnChildJoined(child);
  view.Relayout();  // Not only arranged: whoever follows the content's extent hears of it.
  // The newest child counts as the dragged one until another is picked up. Its home is read after
  // the layout has placed it, and its handlers come last, so its first placement is not taken for
  // a drag.
  dragged_ = &child;
  SettleHome();
  child.AddEventHandler(*horizontal_, view_event::kLeftChanged);
  child.AddEventHandler(*vertical_, view_event::kTopChanged);
  child.AddEventHandler(*pick_up_, view_event::kBroughtToFront);
}

void CDragOrderLayout::ChildRemoved(CView& view, CView& child) {
  const auto item = std::find_if(items_.begin(), items_.end(), [&](const Item& entry) { return entry.view == &child; });
  if (item != items_.end()) {
    // A widget takes the pointer wherever it is, so only the layouts' flag goes back to what it was.
    child.Options().free_moving = item->was_free_moving;
    if (CWindow* window = child.GetListener() ? child.GetListener()->AsWindow() : nullptr) {
      window->move_by_drag = false;
      window->move_tracker.target.axes = AxisMode::Both;
    }
    child.RemoveEventHandler(*horizontal_);
    child.RemoveEventHandler(*vertical_);
    child.RemoveEventHandler(*pick_up_);
    items_.erase(item);
  }
  if (dragged_ == &child) dragged_ = nullptr;
  view.Relayout();
}

std::vector<CView*> CDragOrderLayout::Drop() {
  std::vector<CView*> order;
  const Ref content = content_;
  if (!content) return order;
  if (const Ref dragged = dragged_) {
    // An unfinished movement snaps back to the home, or to the place won by the last trade.
    MoveTo(*dragged, swapped_ ? swap_ : home_);
    SettleHome();
  }
  const auto is_item = [this](const CView* view) {
    return view->IsVisible() &&
           std::any_of(items_.begin(), items_.end(), [&](const Item& item) { return item.view == view; });
  };
  const auto children = content->Children();
  for (const auto& child : children) {
    if (is_item(child)) order.push_back(child);
  }
  // Children that compare equal keep their sibling order.
  std::stable_sort(order.begin(), order.end(), [this](const CView* a, const CView* b) { return ComesFirst(*a, *b); });
  // Later layout passes go by the order of the children, and so keep what the user has arranged. Whatever is no item
  // keeps its place among them.
  auto next = order.begin();
  // Each step appends one child, so the list ends up in the order of the steps. With A, X, B,
  // where X is no item and B now stands before A, the result is B, X, A.
  for (const auto& child : children) content->MoveChildToEnd(is_item(child) ? **next++ : *child);
  return order;
}

bool CDragOrderLayout::KeepInside(Direction direction, int margin) {
  CView& dragged = *dragged_;
  const int place = PlaceOf(dragged, direction);
  // In a content of 200 with a margin of 10, a child of 50 may go up to 140. For a child of 190
  // the subtraction gives 0, which is raised to the margin of 10.
  const int least = margin;
  // A child that does not fit stays at the near margin, rather than being sent back and forth.
  const int most = std::max(least, SizeOf(*content_, direction) - margin - SizeOf(dragged, direction));
  if (place < least) {
    SetPlace(dragged, direction, least);
    return true;
  }
  if (place > most) {
    SetPlace(dragged, direction, most);
    return true;
  }
  return false;
}

void CDragOrderLayout::TradePlaces(Direction direction) {
  const Ref dragged = dragged_;
  const int place = PlaceOf(*dragged, direction);
  const int size = SizeOf(*dragged, direction);
  const int home = Coordinate(home_, direction);
  // The child must leave its home by half its own size before a trade is considered. With home 0
  // and size 100, a neighbour from 100 to 200 is reached at place 50, where the far edge of 150
  // meets its middle.
  const bool forward = place >= home + size / 2;
  if (!forward && place + size / 2 > home) return;
  const int edge = forward ? place + size : place;
  for (const auto& other : content_->Children()) {
    // PickUp takes the last visible child, so the siblings to check come before it.
    if (other == dragged) break;
    if (!other->IsVisible() || !Overlap(*other, *dragged, Across(direction))) continue;
    const int start = PlaceOf(*other, direction);
    const int middle = start + SizeOf(*other, direction) / 2;
    // The start is compared with the home so that a child on the other side of it is not chosen.
    if (forward ? start > home && edge >= middle : start < home && middle >= edge) return Trade(*dragged, *other);
  }
}

void CDragOrderLayout::Trade(CView& dragged, CView& other) {
  // Moving a child raises change events that can come back into this layout, so the home is copied
  // and the swap recorded before the first move. home_ itself stays until SettleHome or PickUp
  // reads it anew.
  const SkIPoint home = home_;
  swap_ = CornerOf(other);
  swapped_ = true;
  MoveTo(dragged, swap_);
  MoveTo(other, home);
}

void CDragOrderLayout::PinToHome(Direction direction) {
  CView& dragged = *dragged_;
  const int home = Coordinate(home_, direction);
  if (PlaceOf(dragged, direction) != home) SetPlace(dragged, direction, home);
}

void CDragOrderLayout::SettleHome() {
  const CView* dragged = dragged_;
  if (!dragged) return;
  home_ = CornerOf(*dragged);
  swapped_ = false;
  capture_home_ = false;
}

// A pressed window comes to the end of its siblings, which makes it the dragged child.
void CDragOrderLayout::PickUp() {
  CView* last = LastVisibleChild(*content_);
  if (!last) return;
  // Pressing the same child again keeps its home, unless it has traded places since: then its
  // present corner becomes the new home.
  if (last != dragged_) {
    dragged_ = last;
    capture_home_ = true;
  } else if (swapped_) {
    swapped_ = false;
    capture_home_ = true;
  }
  if (std::exchange(capture_home_, false)) home_ = CornerOf(*last);
}

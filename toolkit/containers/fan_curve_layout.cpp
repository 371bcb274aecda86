/*
 * Keeps the points of the fan curve in order while one is dragged. A change of a point's left or
 * top reaches Apply through a RuleNode; Apply takes the front child as the dragged one, corrects
 * it and, for the duty, its neighbours, then asks for a redraw and updates the tooltip.
 * Corrections move points too, and so lead back into Apply. points_ keeps the order of adding,
 * which must run from left to right, because a press changes the sibling order.
 */
#include "toolkit/containers/fan_curve_layout.h"

#include <algorithm>
#include <optional>

#include "platform/print.h"
#include "resources/string_ids.h"
#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/root_control.h"
#include "toolkit/host.h"
#include "toolkit/text/tooltip.h"
#include "toolkit/widgets/fan_curve.h"
#include "toolkit/widgets/window.h"

namespace {

constexpr int kNeighbourGap = 5;  // Degrees between inner points.

// The tooltip hangs below the cursor, and is left out where it would not fit on the screen.
constexpr int kTooltipDrop = 32;
constexpr int kTooltipWidth = 140;
constexpr int kTooltipHeight = 25;
constexpr int kTooltipRoomRight = 115;
// The drop of 32 and the height of 25 together: the tooltip's lower edge, measured from the
// cursor's top.
constexpr int kTooltipRoomBelow = 57;

int TemperatureOf(int screen_x) { return fan_curve::TemperatureAt(fan_curve::ToChartX(screen_x)); }
int ScreenXOf(int temperature) { return fan_curve::ToScreenX(fan_curve::XOfTemperature(temperature)); }

// Setting a position tells the rules again, so an unchanged one is left alone.
void MoveTo(CView& point, int left) {
  if (point.GetLeft() != left) point.SetLeft(left);
}

void LiftTo(CView& point, int top) {
  if (point.GetTop() != top) point.SetTop(top);
}

CView* NearestListener(CView* view) {
  while (view && !view->GetListener()) view = view->GetParent();
  return view;
}

}  // namespace

class CFanCurveLayout::RuleNode final : public CListenerNode {
 public:
  RuleNode(CFanCurveLayout& layout, Rule rule) : layout_(&layout), rule_(rule) {}

  void Invoke() override {
    // The node refers weakly to its layout, so an event that comes after the layout has gone does
    // nothing.
    if (const Ref layout = layout_.Get()) layout->Apply(rule_);
  }

 private:
  Weak<CFanCurveLayout> layout_;
  Rule rule_;
};

CFanCurveLayout::~CFanCurveLayout() = default;

void CFanCurveLayout::ChildAdded(CView& view, CView& child) {
  ViewOptions& options = child.Options();
  options.pointer_target = true;
  options.free_moving = true;
  options.tag = 0;
  if (CWindow* window = child.GetListener() ? child.GetListener()->AsWindow() : nullptr) {
    window->move_by_drag = true;
    window->move_tracker.target.axes = AxisMode::Both;
  }
  area_ = &view;
  const bool known =
      std::any_of(points_.begin(), points_.end(), [&](const Point& point) { return point.view == &child; });
  // Adding a known child again must not attach its handlers twice. Beyond kMaxPoints a child is
  // made movable but gets no rules and no index.
  if (!known && points_.size() < kMaxPoints) {
    Point& point =
        points_.emplace_back(Point{&child, new RuleNode(*this, Rule::Horizontal), new RuleNode(*this, Rule::Vertical)});
    child.AddEventHandler(*point.horizontal, view_event::kLeftChanged);
    child.AddEventHandler(*point.vertical, view_event::kTopChanged);
  }
  child.SetVisible(false);
}

// The child is forgotten, so that no rule, count or drag reaches it once it has gone.
void CFanCurveLayout::ChildRemoved(CView&, CView& child) {
  ViewOptions& options = child.Options();
  options.pointer_target = false;
  options.free_moving = false;
  if (CWindow* window = child.GetListener() ? child.GetListener()->AsWindow() : nullptr) {
    window->move_by_drag = false;
    // The window may still need the pointer for resizing or scrolling, so the flag cleared above
    // is set again for these.
    options.pointer_target = window->resize_by_drag || window->kinetic_scroll;
    window->move_tracker.target.axes = AxisMode::Both;
  }
  const auto point =
      std::find_if(points_.begin(), points_.end(), [&](const Point& entry) { return entry.view == &child; });
  if (point == points_.end()) return;
  child.RemoveEventHandler(*point->horizontal);
  child.RemoveEventHandler(*point->vertical);
  // The points after it move down one index, and HoldBetweenNeighbours picks its rule by index.
  points_.erase(point);
}

// The point that moves is the one the pointer holds, which a press has brought to the front.
void CFanCurveLayout::Apply(Rule rule) {
  const Ref area = area_.Get();
  if (!enabled || !area) return;
  const Ref dragged = area->GetLastChild();
  const auto point =
      std::find_if(points_.begin(), points_.end(), [&](const Point& entry) { return entry.view == dragged; });
  // The front child may be no point, or a hidden one; the move then corrects nothing.
  if (!dragged || point == points_.end() || !dragged->IsVisible()) return;
  const auto index = static_cast<size_t>(point - points_.begin());
  if (rule == Rule::Horizontal) {
    HoldBetweenNeighbours(index);
  } else {
    HoldDutyInOrder(index);
  }
  // The curve is drawn by a control above the point, so that control has to render again for the
  // line to follow.
  if (CView* owner = NearestListener(area)) CRedrawManager::GetInstance().RequestRender(*owner);
  ShowTooltip(*dragged);
}

void CFanCurveLayout::HoldBetweenNeighbours(size_t index) {
  const auto left = [this](size_t i) { return PointAt(i)->GetLeft(); };
  const auto temperature = [this](size_t i) { return TemperatureOf(PointAt(i)->GetLeft()); };
  const auto right_temperature = [this](size_t i) {
    return TemperatureOf(PointAt(i)->GetLeft() + PointAt(i)->GetWidth());
  };
  const auto has = [this](size_t i) { return PointAt(i) != nullptr; };

  std::optional<int> wanted;
  switch (index) {
    case 1:
      // The end point limits by position alone, without a gap, while towards an inner neighbour
      // the width of the left point of the pair counts too. With point 2 at 60 degrees, point 1 is
      // sent to 55 as soon as its right edge reaches 60.
      if (has(0) && left(1) < left(0)) {
        wanted = temperature(0);
      } else if (has(2) && temperature(2) <= right_temperature(1)) {
        wanted = temperature(2) - kNeighbourGap;
      }
      break;
    case 2:
      // The left neighbour is checked first, so a point crowded from both sides goes to 5 degrees
      // right of it.
      if (has(1) && temperature(2) <= right_temperature(1)) {
        wanted = temperature(1) + kNeighbourGap;
      } else if (has(3) && temperature(3) <= right_temperature(2)) {
        wanted = temperature(3) - kNeighbourGap;
      }
      break;
    case 3:
      if (has(2) && temperature(3) <= right_temperature(2)) {
        wanted = temperature(2) + kNeighbourGap;
      } else if (has(4) && left(3) > left(4)) {
        wanted = temperature(4);
      }
      break;
    default: break;  // The end points stay where the page put them.
  }
  // Below 0 degrees there is no room left: the point stays.
  if (wanted && *wanted >= 0) MoveTo(*PointAt(index), ScreenXOf(*wanted));
}

// A higher point runs the fan faster, so a point's top may not be below a later point's.
void CFanCurveLayout::HoldDutyInOrder(size_t index) {
  CView& point = *PointAt(index);
  const int lowest = area_->GetHeight() - point.GetHeight();
  // Zero is applied last, so a point taller than the area ends at the top.
  int top = std::max(std::min(point.GetTop(), lowest), 0);
  if (index > 0) {
    // Tops must not grow from left to right. A hidden first point is a fixed bound that is not
    // pushed, so the dragged point stops at its height.
    const CView* first = PointAt(0);
    if (first && !first->IsVisible() && first->GetTop() < top) top = first->GetTop();
  }
  LiftTo(point, top);
  // Visible earlier points that are now higher are taken down along with it. With tops of 80, 60,
  // 40, 20 and 10 and hidden ends, dragging the fourth down to 70 sets the second and third to 70
  // as well.
  for (size_t i = index; i-- > 0;) {
    CView* before = PointAt(i);
    if (!before || !before->IsVisible() || before->GetTop() >= top) break;
    LiftTo(*before, top);
  }
  if (index + 1 >= Count()) return;
  // A hidden last point is likewise the bound for going up.
  const CView* last = PointAt(Count() - 1);
  if (last && !last->IsVisible() && last->GetTop() > top) {
    top = last->GetTop();
    LiftTo(point, top);
  }
  // The mirror case: later visible points that are now lower are raised, up to the first one
  // already in order.
  for (size_t i = index + 1; i < Count(); ++i) {
    CView* after = PointAt(i);
    if (!after || !after->IsVisible() || after->GetTop() <= top) break;
    LiftTo(*after, top);
  }
}

void CFanCurveLayout::ShowTooltip(CView& point) const {
  CControl* control = point.GetListener();
  const CWindow* window = control ? control->AsWindow() : nullptr;
  // Moves made by code outside a drag, such as those of RestorePoints, show no tooltip.
  if (!window || !window->GetLayoutParams().IsDragging()) return;
  const CRedrawManager& redraw = CRedrawManager::GetInstance();
  const CView* cursor = redraw.cursor_view;
  const Ref tooltip = redraw.tooltip_view.Get();
  const CView* root = CRootControl::GetInstance().GetView();
  if (!cursor || !tooltip || !root) return;
  const int x = cursor->GetAbsoluteX();
  const int y = cursor->GetAbsoluteY();
  // Where it would not fit it is hidden, rather than left behind with what it said at the last place.
  if (x + kTooltipRoomRight >= root->GetWidth() || y + kTooltipRoomBelow >= root->GetHeight()) {
    tooltip->SetVisible(false);
    return;
  }
  tooltip->SetBounds(x, y + kTooltipDrop, kTooltipWidth, kTooltipHeight);
  tooltip->SetVisible(true);
  tooltip->BringToFront();
  if (CTooltip* text = CTooltip::Of(tooltip)) {
    const int temperature = TemperatureOf(point.GetLeft());
    const int duty = fan_curve::DutyAt(fan_curve::ToChartY(point.GetTop()));
    text->SetText(Format(ToolkitText(str::kFanPointTip), temperature, duty));
  }
}

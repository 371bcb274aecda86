#include "toolkit/containers/scroll_helper.h"

#include <algorithm>

#include "toolkit/containers/view_watch.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/widget_events.h"

namespace {

constexpr int kThumbFromRight = 10;  // Where the thumb starts, from the right edge of the view.
constexpr int kThumbWidth = 3;
constexpr int kShortestThumb = 10;
constexpr SkColor kThumbColor = SK_ColorWHITE;

constexpr uint32_t kForwardedCommands[] = {
    command::kApplyOrder,  command::kLeft,    command::kRight,    command::kUp,       command::kDown,
    command::kRevealFocus, command::kTab,     command::kPageUp,   command::kPageDown, command::kHome,
    command::kEnd,         command::kFocusIn, command::kFocusOut,
};

// Keeps the content's edge from coming inside the view's: at most 0, and no less than what the sizes leave. When the
// content is the smaller, both give 0.
Limits LimitsOf(int view_size, int content_size) { return {view_size - content_size, 0}; }

}  // namespace

CScrollHelper::CScrollHelper(CView& view, AxisMode axes) : CControl(view), axes_(axes), scroller_(axes) {
  view.SetClipChildren(true);
  view.Options().pointer_target = true;
  thumb_ = CView::Create(&view);
  thumb_->Options().free_moving = true;
  thumb_->SetVisible(false);
  thumb_->SetBackgroundColor(kThumbColor);
  if (CView* parent = view.GetParent()) parent->NotifyLayoutChildAdded(view);
}

void CScrollHelper::FitWidth(int width) {
  if (content_ && !content_->Options().auto_width && !content_->Options().auto_size) content_->SetWidth(width);
  GetView()->SetWidth(width);
}

void CScrollHelper::FitHeight(int height) {
  if (content_ && !content_->Options().auto_height && !content_->Options().auto_size) content_->SetHeight(height);
  GetView()->SetHeight(height);
}

void CScrollHelper::AttachContent(CView& content) {
  content_ = &content;
  scroller_.SetTarget(&content);
  GetView()->MoveChildToEnd(*thumb_);
  UpdateLimits();
  // The content is a child of the helper's view, which keeps it; the analyzer cannot see that count and takes the Ref
  // that UpdateLimits drops for the last one.
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete)
  WatchView(content, view_event::kWidthChanged | view_event::kHeightChanged, *this, &CScrollHelper::UpdateLimits);
  // The thumb follows the content.
  WatchView(content, view_event::kTopChanged | view_event::kHeightChanged, *this, &CScrollHelper::PlaceThumb);
}

void CScrollHelper::UpdateLimits() {
  const Ref view = GetView();
  const Ref content = content_;
  if (!view || !content) return;
  const Limits x = LimitsOf(view->GetWidth(), content->GetWidth());
  const Limits y = LimitsOf(view->GetHeight(), content->GetHeight());
  scroller_.drag.target.x = scroller_.fling.x = x;
  scroller_.drag.target.y = scroller_.fling.y = y;
  if (axes_ != AxisMode::Vertical && x.Apply(content->GetLeft()) != content->GetLeft()) {
    content->SetLeft(x.Apply(content->GetLeft()));
  }
  if (axes_ != AxisMode::Horizontal && y.Apply(content->GetTop()) != content->GetTop()) {
    content->SetTop(y.Apply(content->GetTop()));
  }
  PlaceThumb();
}

void CScrollHelper::PlaceThumb() {
  const auto thumb = ThumbRect();
  if (thumb) thumb_->SetBounds(thumb->x(), thumb->y(), thumb->width(), thumb->height());
  if (thumb_->IsVisible() != thumb.has_value()) thumb_->SetVisible(thumb.has_value());
}

std::optional<SkIRect> CScrollHelper::ThumbRect() const {
  const CView* view = GetView();
  const CView* content = content_;
  if (axes_ != AxisMode::Vertical || !view || !content) return std::nullopt;
  const int64_t shown = view->GetHeight();
  const int64_t whole = content->GetHeight();
  if (whole <= shown) return std::nullopt;
  int64_t length = shown - (whole - shown) * shown / whole;
  if (length == 0) length = kShortestThumb;
  int64_t top = -(content->GetTop() * shown / whole);
  if (length + top > shown) top = shown - length;
  top = std::max<int64_t>(top, 0);
  const int left = view->GetWidth() - kThumbFromRight;
  return SkIRect::MakeXYWH(left, static_cast<int>(top), kThumbWidth, static_cast<int>(length));
}

void CScrollHelper::OnPointerDown(const PointerEvent&) {
  // The event's position may be another view's, since presses bubble up to here.
  const SkIPoint at =
      CApplication::GetInstance().PointerPosition() - SkIPoint{GetView()->GetAbsoluteX(), GetView()->GetAbsoluteY()};
  const auto thumb = ThumbRect();
  // The thumb's rows and the three pixels of its track, each counted from just past its first edge.
  scroller_.drag.scaled_vertical_drag =
      thumb && at.x() > thumb->left() && at.x() <= thumb->right() && at.y() > thumb->top() && at.y() <= thumb->bottom();
  scroller_.OnPress();
}

void CScrollHelper::OnPointerUp(const PointerEvent& event) {
  const Ref view = GetView();
  scroller_.OnRelease();
  CControl::OnPointerUp(event);
}

void CScrollHelper::OnCommand(uint32_t code) {
  if (std::find(std::begin(kForwardedCommands), std::end(kForwardedCommands), code) != std::end(kForwardedCommands)) {
    GetView()->BubbleCommand(code);
  }
}

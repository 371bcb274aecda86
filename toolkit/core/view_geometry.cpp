#include <algorithm>
#include <optional>

#include "toolkit/core/redraw_manager.h"
#include "toolkit/core/view.h"

namespace {

std::optional<int> AlignedOffset(Alignment alignment, int margin, std::optional<int> room) {
  if (alignment == Alignment::Start) return margin;
  if (alignment == Alignment::None || !room) return std::nullopt;
  return alignment == Alignment::Center ? *room / 2 : *room - margin;
}

int DistanceInto(int start, int end, int outer_start, int outer_end) {
  return start < outer_start ? outer_start - start : std::min(outer_end - end, 0);
}

}  // namespace

// Each of these holds the view through a Ref while it moves, sizes and lays out, so that a listener may drop it. The
// analyzer cannot see the count that the outer call holds, and takes the release at the end of each inner call for the
// last one.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDelete)

void CView::SetBounds(int left, int top, int width, int height) {
  const Ref self = this;
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

void CView::SetOffset(Axis& axis, int offset, uint64_t event, Notification notification) {
  const Ref self = this;
  MarkSubtreeDirty();
  const bool changed = std::exchange(axis.offset, offset) != offset;
  UpdateAbsolutePositions();
  MarkSubtreeDirty();
  FireEvent(event);
  Notify(notification);
  if (changed && parent_) parent_->AutoSizeAndRelayout(!options_.free_moving);
}

void CView::UpdateAbsolutePositions() {
  const SkIRect before = GetRect();
  x_.absolute = x_.offset + (position_reference_ ? position_reference_->x_.absolute : 0);
  y_.absolute = y_.offset + (position_reference_ ? position_reference_->y_.absolute : 0);
  // A subtree's picture holds only while all of it moves together; and a rotation rounds differently elsewhere.
  if (position_reference_ != parent_ || rotation_ != 0) InvalidateCachedAncestors();
  if (needs_render_ || GetRect() != before) CRedrawManager::GetInstance().RequestRenderPass();
  for (const auto& child : children_) child->UpdateAbsolutePositions();
}

void CView::SetSize(Axis& axis, int size, uint64_t event, Notification notification) {
  const Ref self = this;
  MarkSubtreeDirty();
  const bool changed = std::exchange(axis.size, size) != size;
  cache_.reset();
  InvalidateSubtreeCache();
  MarkSubtreeDirty();
  ArrangeChildren();
  if (parent_) parent_->Relayout();
  ApplyAlignment();
  Invalidate();
  FireEvent(event);
  Notify(notification);
  if (changed && parent_) parent_->AutoSizeAndRelayout(!options_.free_moving);
  if (options_.keep_inside_clip_ancestor) KeepInsideClipAncestor();
}

void CView::SetAlignment(Axis& axis, Alignment alignment) {
  const Ref self = this;
  axis.alignment = alignment;
  ApplyAlignment();
  Invalidate();
}

void CView::ApplyAlignment() {
  const auto room = [this](Axis CView::*axis) {
    return parent_ ? std::optional((parent_->*axis).size - (this->*axis).size) : std::nullopt;
  };
  if (const auto left = AlignedOffset(x_.alignment, options_.alignment_x_offset, room(&CView::x_))) SetLeft(*left);
  if (const auto top = AlignedOffset(y_.alignment, options_.alignment_y_offset, room(&CView::y_))) SetTop(*top);
  for (const auto& child : Children()) child->ApplyAlignment();
}

void CView::SetPositionReference(CView* reference) {
  const Ref self = this;
  position_reference_ = reference;
  Invalidate();
  SetLeft(x_.offset);
  SetTop(y_.offset);
}

void CView::SetVisible(bool visible) {
  const Ref self = this;
  Recompose(visible_, visible);
  Invalidate();
  ArrangeChildren();
  if (parent_) parent_->Relayout();
}

void CView::SetLayout(CLayoutManager* layout) {
  if (!layout) return;
  layout_ = layout;
  ArrangeChildren();
}

void CView::ArrangeChildren() {
  const Ref self = this;
  if (const Ref layout = layout_) layout->Arrange(*this);
}

void CView::Relayout() {
  const Ref self = this;
  ArrangeChildren();
  FireEvent(view_event::kRelaidOut);
}

void CView::AutoSize() {
  const bool fit_width = options_.auto_size || options_.auto_width;
  const bool fit_height = options_.auto_size || options_.auto_height;
  if (!fit_width && !fit_height) return;
  int width = 0;
  int height = 0;
  for (const auto& child : children_) {
    if (!child->visible_) continue;
    width = std::max(width, child->x_.offset + child->x_.size);
    height = std::max(height, child->y_.offset + child->y_.size);
  }
  const Ref self = this;
  if (fit_width && width != x_.size) SetWidth(options_.extra_width_left + options_.extra_width_right + width);
  if (fit_height && height != y_.size) SetHeight(height);
}

void CView::AutoSizeAndRelayout(bool relayout) {
  const Ref self = this;
  AutoSize();
  if (relayout) Relayout();
}

CView* CView::FindClipAncestor() const {
  for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (ancestor->clip_children_) return ancestor;
  }
  return CRedrawManager::GetInstance().GetScreenView();
}

void CView::KeepInsideClipAncestor() {
  const CView* ancestor = FindClipAncestor();
  if (!ancestor) return;
  const SkIRect outer = ancestor->GetRect();
  const SkIRect inner = GetRect();
  if (outer.contains(inner)) return;
  const Ref self = this;
  SetLeft(x_.offset + DistanceInto(inner.left(), inner.right(), outer.left(), outer.right()));
  SetTop(y_.offset + DistanceInto(inner.top(), inner.bottom(), outer.top(), outer.bottom()));
}

CView* CView::ChildAtPoint(int x, int y, bool pointer_targets_only) {
  const bool inside = HitTest(x, y);
  if (!visible_ || (clip_children_ && !inside)) return nullptr;
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    CView* hit = (*child)->ChildAtPoint(x, y, pointer_targets_only);
    if (hit && (hit->options_.pointer_target || !pointer_targets_only)) return hit;
  }
  return inside ? this : nullptr;
}

bool CView::IsOnScreen() const {
  const CView* screen = CRedrawManager::GetInstance().GetScreenView();
  SkIRect shown = GetRect();
  return screen && shown.intersect(screen->GetRect());
}

bool CView::IsOffScreen() const {
  const CView* screen = CRedrawManager::GetInstance().GetScreenView();
  if (!screen) return false;
  const auto outside = [](const Axis& axis, int limit) {
    return (axis.absolute < 0 && axis.absolute + axis.size < 0) || axis.absolute > limit;
  };
  return !visible_ || outside(x_, screen->x_.size) || outside(y_, screen->y_.size);
}

// NOLINTEND(clang-analyzer-cplusplus.NewDelete)

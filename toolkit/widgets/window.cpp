/*
 * Draws the frame around a client view and keeps that view as large as the insets allow. The
 * constructor creates the client view before it tells the parent's layout, because the size
 * handlers use it as soon as the layout resizes the window. Press and release both ask
 * ChosenTracker, so the drag flags should not change between the two.
 */
#include "toolkit/widgets/window.h"

#include <SkBlurMaskFilter.h>
#include <SkCanvas.h>
#include <SkMaskFilter.h>

namespace {

constexpr int kShadowClearance = 2;  // Between the end of the blur and the edge of the view.

}  // namespace

CWindow::CWindow(CView& view, const FrameStyle& style) : CControl(view), frame(style) {
  move_tracker.target.view = resize_tracker.target.view = &view;
  kinetic_scroller.SetTarget(&view);
  client_view_ = CView::Create(&view);
  client_view_->SetClipChildren(true);
  client_view_->SetLeft(frame.inset_x);
  client_view_->SetTop(frame.inset_y);
  view.Options().cached = true;
  // Last, since a layout may resize the view, and the client view has to follow.
  if (CView* parent = view.GetParent()) parent->NotifyLayoutChildAdded(view);
}

void CWindow::Draw(SkCanvas& canvas) {
  const CView& view = *GetView();
  const int margin = frame.shadow_size;
  // A view of 200 by 100 with a shadow size of 10 has its outline from (10, 10) to (190, 90); the
  // blur takes the rim.
  const auto outline = SkRect::Make(SkIRect::MakeWH(view.GetWidth(), view.GetHeight()).makeInset(margin, margin));
  SkPaint paint;
  paint.setAntiAlias(true);
  const auto draw = [&](SkPaint::Style style, SkColor color) {
    paint.setStyle(style);
    paint.setColor(color);
    if (frame.corner_radius <= 0) return canvas.drawRect(outline, paint);
    const auto radius = SkIntToScalar(frame.corner_radius);
    canvas.drawRoundRect(outline, radius, radius, paint);
  };
  if (view.HasShadow()) {
    const SkScalar sigma = SkBlurMaskFilter::ConvertRadiusToSigma(SkIntToScalar(margin - kShadowClearance));
    // The outer style paints nothing inside the outline, so a translucent fill is not darkened by
    // the shadow.
    paint.setMaskFilter(SkBlurMaskFilter::Make(kOuter_SkBlurStyle, sigma));
    draw(SkPaint::kFill_Style, frame.shadow_color);
    // Border and fill use the same paint and would be blurred too.
    paint.setMaskFilter(nullptr);
  }
  if (view.HasFrameBorder()) {
    paint.setStrokeWidth(SkIntToScalar(frame.border_width));
    draw(SkPaint::kStroke_Style, frame.border_color);
    paint.setStrokeWidth(0);
  }
  // The stroke straddles the outline, so the fill, drawn last, covers its inner half.
  if (view.HasFrameFill()) draw(SkPaint::kFill_Style, frame.fill_color);
}

CPointerTracker* CWindow::ChosenTracker() {
  if (move_by_drag) return &move_tracker;
  if (resize_by_drag) return &resize_tracker;
  return kinetic_scroll ? &kinetic_scroller : nullptr;
}

void CWindow::OnPointerDown(const PointerEvent& event) {
  CPointerTracker* tracker = ChosenTracker();
  if (!tracker) return CControl::OnPointerDown(event);
  if (move_by_drag) GetView()->BringToFront();
  tracker->OnPress();
}

void CWindow::OnPointerUp(const PointerEvent& event) {
  CPointerTracker* tracker = ChosenTracker();
  if (tracker) tracker->OnRelease();
  // A window that moves by dragging still passes the release on to the control; one that resizes
  // or scrolls keeps it.
  if (!tracker || move_by_drag) CControl::OnPointerUp(event);
}

void CWindow::OnWidthChanged() { client_view_->SetWidth(GetView()->GetWidth() - 2 * frame.inset_x); }

void CWindow::OnHeightChanged() { client_view_->SetHeight(GetView()->GetHeight() - 2 * frame.inset_y); }

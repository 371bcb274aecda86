#include "toolkit/core/input_router.h"

namespace {

constexpr int kClickDistance = 20;

PointerEvent EventFor(const CView& view, SkIPoint at, CView* hit) {
  return {at.x() - view.GetAbsoluteX(), at.y() - view.GetAbsoluteY(), hit};
}

// Either view may have gone in an earlier handler.
void Send(CView* view, PointerAction action, SkIPoint at, CView* hit) {
  const Ref held = hit;
  if (view) view->OnPointer(action, EventFor(*view, at, hit));
}

bool IsNear(SkIPoint a, SkIPoint b) {
  return SkAbs32(a.x() - b.x()) <= kClickDistance && SkAbs32(a.y() - b.y()) <= kClickDistance;
}

}  // namespace

CInputRouter& CInputRouter::GetInstance() {
  static auto* const router = new CInputRouter;
  return *router;
}

void CInputRouter::PopRootView() {
  if (!roots_.empty()) roots_.pop_back();
}

CView* CInputRouter::Hit(SkIPoint at) const {
  CView* root = GetRootView();
  return root ? root->ChildAtPoint(at.x(), at.y(), true) : nullptr;
}

void CInputRouter::OnMove(SkIPoint at) {
  CancelClick();
  if (!GetRootView()) return;
  const Weak hit = Hit(at);
  if (hover_ != hit) Send(std::exchange(hover_, nullptr), PointerAction::Leave, at, hit);
  if (captured_) return Send(captured_, PointerAction::Drag, at, hit);
  hover_ = hit;
  Send(hit, PointerAction::Enter, at, hit);
}

void CInputRouter::OnLeftDown(SkIPoint at) {
  CView* hit = Hit(at);
  if (!hit) return;
  captured_ = hit;
  Send(hit, PointerAction::Down, at, hit);
  press_pending_ = captured_ != nullptr;  // A modal loop in the handler may have seen the release already.
  press_origin_ = at;
}

void CInputRouter::OnLeftUp(SkIPoint at) {
  const bool click = std::exchange(press_pending_, false) && IsNear(at, press_origin_);
  if (!GetRootView() || !captured_) return;
  const Weak pressed = std::exchange(captured_, nullptr);
  const Weak hit = Hit(at);
  const auto focus_is_elsewhere = [&] { return focus_.GetFocus() && focus_.GetFocus() != pressed; };

  if (const Ref under = hit; under && focus_is_elsewhere()) {
    focus_.GetFocus()->OnPointer(PointerAction::UpOutside, EventFor(*under, at, under));
  }
  Send(pressed, PointerAction::Up, at, hit);
  if (!click) return;
  FocusClicked(pressed);
  Send(pressed, PointerAction::Click, at, hit);
}

// The clicked control takes the keys, whether or not anything held the focus before; a click on a backdrop leaves
// the focus alone. A click on an unfocusable part of a control leaves the focus on a control inside it.
void CInputRouter::FocusClicked(CView* pressed) {
  CView* target = focus_.FocusTargetFor(pressed, GetRootView());
  if (!target) return;
  for (const CView* view = focus_.GetFocus(); view && target != pressed; view = view->GetParent()) {
    if (view == target) return;
  }
  if (focus_.GetFocus() != target) focus_.SetFocus(target);
}

// No control answers the right button, but holding it drags.
void CInputRouter::OnRightDown(SkIPoint at) {
  const CView* root = GetRootView();
  if (!root) return;
  if (CView* hit = Hit({at.x() - root->GetAbsoluteX(), at.y() - root->GetAbsoluteY()})) captured_ = hit;
}

// A capture that the left button has just taken over is left to it.
void CInputRouter::OnRightUp(SkIPoint) {
  if (!press_pending_) captured_ = nullptr;
}

void CInputRouter::OnThirdDown(SkIPoint at) {
  CView* hit = Hit(at);
  Send(hit, PointerAction::Aux, at, hit);
}

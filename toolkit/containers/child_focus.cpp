/*
 * Each container remembers one view below it, so the links chain down from an outer container
 * towards the focused view. NoteFocusBelow writes them as the focus command bubbles up, with
 * gLastFocusView as the shared state. The searches read them through RememberedChild, which drops
 * a link that no longer leads inside.
 */
#include "toolkit/containers/child_focus.h"

#include "toolkit/widgets/widget.h"

CView* RememberedChild(const CView& frame) {
  CView* child = frame.GetRememberedFocus();
  for (const CView* ancestor = child ? child->GetParent() : nullptr; ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor == &frame) return child;
  }
  return nullptr;
}

CView& DeepestRememberedFocus(CView& frame) {
  CView* deepest = &frame;
  while (CView* next = RememberedChild(*deepest)) deepest = next;
  return *deepest;
}

ChildFocus FindChildFocus(const CView& frame, FocusDirection direction, bool wrap) {
  CView* const child = RememberedChild(frame);
  if (!child) return {};
  const bool forward = direction == FocusDirection::Forward;
  const auto find = [forward](CView* start) {
    return forward ? CView::FindNextFocusable(start) : CView::FindPreviousFocusable(start);
  };
  if (CView* found = find(forward ? child->GetNextSibling() : child->GetPreviousSibling())) return {found, false};
  if (!wrap) return {};
  // The child may lie deeper than directly below the frame, so its own parent gives the siblings.
  const CView& siblings = *child->GetParent();
  return {find(forward ? siblings.GetFirstChild() : siblings.GetLastChild()), true};
}

CView* ListeningAncestor(const CView& view) {
  CView* ancestor = view.GetParent();
  while (ancestor && !ancestor->GetListener()) ancestor = ancestor->GetParent();
  return ancestor;
}

void NoteFocusBelow(CView& frame, bool mark_focus_path) {
  const Ref held = &frame;
  if (gLastFocusView != &frame) frame.SetRememberedFocus(gLastFocusView);
  // Set before the command bubbles, so that the next container up remembers this frame and not the
  // view below it.
  gLastFocusView = &frame;
  frame.BubbleCommand(command::kFocusIn);
  if (mark_focus_path) frame.UpdateFocusEntry();
}

#include "toolkit/core/focus_manager.h"

#include <algorithm>

#include "toolkit/core/redraw_manager.h"

CView* FirstFocusableIn(CView& view) {
  if (view.IsVisible() && view.Options().focusable) return &view;
  for (const Ref<CView>& child : view.Children()) {
    if (CView* found = child->IsVisible() ? FirstFocusableIn(*child) : nullptr) return found;
  }
  return nullptr;
}

ptrdiff_t CFocusManager::IndexOf(const CView* view) const {
  const auto node = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& entry) { return entry.view == view; });
  return view && node != nodes_.end() ? node - nodes_.begin() : -1;
}

bool CFocusManager::IsFocusable(const CView* view) const {
  const ptrdiff_t index = IndexOf(view);
  return index >= 0 && nodes_[index].focusable;
}

CView* CFocusManager::Search(ptrdiff_t start, int step, bool focusable_only) const {
  for (ptrdiff_t i = start; i >= 0 && i < std::ssize(nodes_); i += step) {
    if (nodes_[i].view && (nodes_[i].focusable || !focusable_only)) return nodes_[i].view;
  }
  return nullptr;
}

void CFocusManager::RegisterFocusable(CView& view, bool focusable) {
  std::erase_if(nodes_, [](const FOCUS_NODE& node) { return !node.view; });
  if (const ptrdiff_t index = IndexOf(&view); index >= 0) {
    nodes_[index].focusable = focusable;
  } else {
    nodes_.push_back({&view, focusable});
  }
}

void CFocusManager::InsertGroupAfter(CView& anchor, Views views) {
  if (IndexOf(&anchor) < 0) return;
  for (const CView* view : views) {  // A view has one place only, or a walk through the list could go in a circle.
    std::erase_if(nodes_, [&](const FOCUS_NODE& node) { return node.view == view && view != &anchor; });
  }
  ptrdiff_t index = IndexOf(&anchor);
  for (CView* view : views) nodes_.insert(nodes_.begin() + ++index, {view, true});
}

void CFocusManager::RemoveGroupAfter(CView& anchor, Views views) {
  if (views.empty() || IndexOf(&anchor) < 0 || IndexOf(views.back()) < 0) return;
  for (const CView* view : views) std::erase_if(nodes_, [&](const FOCUS_NODE& node) { return node.view == view; });
  if (IndexOf(focused_) < 0) DropFocus();
}

void CFocusManager::ReorderGroup(Views views) {
  std::vector<ptrdiff_t> places;
  std::vector<FOCUS_NODE> group;
  for (const CView* view : views) {
    const ptrdiff_t index = IndexOf(view);
    if (index < 0) continue;
    places.insert(std::lower_bound(places.begin(), places.end(), index), index);
    group.push_back(nodes_[index]);
  }
  for (size_t i = 0; i < group.size(); ++i) nodes_[places[i]] = group[i];
}

void CFocusManager::Clear(bool notify) {
  if (notify) DropFocus();
  focused_ = nullptr;
  nodes_.clear();
}

// The view still has the focus while it is told. Its handler may move the focus, and is not told again for that.
void CFocusManager::DropFocus() {
  const Ref view = focused_;
  if (view && view != losing_focus_) {
    const Weak outer = std::exchange(losing_focus_, view.Get());
    view->OnFocusLost();
    if (focused_ != view) DropFocus();
    losing_focus_ = outer;
  }
  focused_ = nullptr;
}

void CFocusManager::SetFocus(CView* view) {
  if (!IsFocusable(view)) return;
  const Weak wanted = view;
  DropFocus();
  if (IndexOf(wanted) < 0) return;
  focused_ = wanted;
  wanted->OnFocusGained();
}

void CFocusManager::KillFocus(CView& view) {
  if (focused_ == &view) DropFocus();
}

void CFocusManager::FocusFirst() { SetFocus(Navigate(FocusStep::FirstFocusable)); }

void CFocusManager::EnsureFocus() {
  if (!IsFocusable(focused_)) FocusFirst();
}

CView* CFocusManager::Navigate(FocusStep step) const {
  const ptrdiff_t last = std::ssize(nodes_) - 1;
  switch (step) {
    case FocusStep::Previous: return focused_ ? Search(IndexOf(focused_) - 1, -1, true) : nullptr;
    case FocusStep::Next: return focused_ ? Search(IndexOf(focused_) + 1, 1, true) : nullptr;
    case FocusStep::First:
    case FocusStep::FirstFocusable: return Search(0, 1, step == FocusStep::FirstFocusable);
    case FocusStep::Last:
    case FocusStep::LastFocusable: return Search(last, -1, step == FocusStep::LastFocusable);
    case FocusStep::Current: return focused_;
  }
  return nullptr;
}

CView* CFocusManager::FocusTargetFor(CView* view, const CView* outermost) const {
  for (; view; view = view == outermost ? nullptr : view->GetParent()) {
    if (IsFocusable(view)) return view;
  }
  return nullptr;
}

void CFocusManager::RouteKey(KeyAction key) {
  Ref view = focused_;
  if (!view) {
    if (CView* fallback = CRedrawManager::GetInstance().key_fallback_view) fallback->OnKey(key);
    return;
  }
  CView* first = view->Options().key_pass_through ? Search(IndexOf(view) + 1, 1, false) : view.Get();
  if (first && first->OnKey(key)) return;
  do {
    view = view->GetParent();
  } while (view && !view->OnKey(key));
}

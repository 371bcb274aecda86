#include "toolkit/core/view.h"

#include <algorithm>

Ref<CView> CView::Create(CView* parent) {
  Ref view = new CView;
  if (parent) {
    view->foreground_color_ = parent->foreground_color_;
    parent->AppendChild(*view);
  }
  return view;
}

CView::~CView() {
  layout_ = nullptr;
  for (const auto& child : std::exchange(children_, {})) child->parent_ = nullptr;
}

CView* CView::SiblingAt(int distance) const {
  if (!parent_) return nullptr;
  const auto& siblings = parent_->children_;
  const auto index = std::find(siblings.begin(), siblings.end(), this) - siblings.begin() + distance;
  return index >= 0 && index < std::ssize(siblings) ? siblings[index].Get() : nullptr;
}

void CView::SetParent(CView* parent) {
  const bool redirected =
      parent && parent->child_position_reference_ && !position_reference_ && !options_.keep_parent_as_reference;
  parent_ = parent;
  position_reference_ = redirected ? parent->child_position_reference_.Get() : parent;
}

void CView::AppendChild(CView& child) {
  const Ref self = this;
  const Ref held = &child;
  // `held` keeps the child through its removal from its old parent; the analyzer cannot see that count.
  while (child.parent_) child.parent_->RemoveChild(child);  // NOLINT(clang-analyzer-cplusplus.NewDelete)
  children_.push_back(held);
  child.SetParent(this);
  child.UpdateAbsolutePositions();
  child.MarkSubtreeDirty();
}

void CView::NotifyLayoutChildAdded(CView& child) {
  const Ref self = this;
  if (const Ref layout = layout_) layout->ChildAdded(*this, child);
}

void CView::RemoveChild(CView& child) {
  if (child.parent_ != this) return;
  const Ref self = this;
  const Ref held = &child;
  child.MarkSubtreeDirty();
  std::erase(children_, &child);
  child.SetParent(nullptr);
  if (const Ref layout = layout_) layout->ChildRemoved(*this, child);
}

void CView::MoveChildToEnd(CView& child) {
  if (child.parent_ != this || GetLastChild() == &child) return;
  const auto place = std::find(children_.begin(), children_.end(), &child);
  std::rotate(place, place + 1, children_.end());
  child.MarkSubtreeDirty();
}

void CView::MoveChildToStart(CView& child) {
  if (child.parent_ != this || GetFirstChild() == &child) return;
  const auto place = std::find(children_.begin(), children_.end(), &child);
  std::rotate(children_.begin(), place, place + 1);
  child.MarkSubtreeDirty();
}

void CView::BringToFront() {
  if (parent_) parent_->MoveChildToEnd(*this);
  FireEvent(view_event::kBroughtToFront);
}

void CView::SendToBack() {
  if (parent_) parent_->MoveChildToStart(*this);
}

CView* CView::FindByTag(uintptr_t tag) {
  if (options_.tag == tag) return this;
  for (const auto& child : children_) {
    if (CView* found = child->FindByTag(tag)) return found;
  }
  return nullptr;
}

void CView::SetListener(CControl* control) {
  if (listener_) listener_->view_ = nullptr;
  listener_ = control;
  if (control) control->view_ = this;
}

void CView::AddEventHandler(CListenerNode& handler, uint64_t mask) { event_handlers_.push_back({&handler, mask}); }

void CView::RemoveEventHandler(CListenerNode& handler) {
  const Ref held = &handler;
  std::erase_if(event_handlers_, [&](const EventHandler& entry) { return entry.node == &handler; });
}

void CView::FireEvent(uint64_t event) {
  for (const auto& [node, mask] : event_handlers_) {
    if (mask & event) node->MarkDirty();
  }
}

template <typename Result, typename... Parameters, typename... Arguments>
Result CView::Tell(Result (CControl::*handler)(Parameters...), Arguments... arguments) {
  const Ref self = this;
  const Ref listener = listener_;
  return listener ? (listener.Get()->*handler)(arguments...) : Result();
}

void CView::Notify(Notification notification) { Tell(notification); }
void CView::SendCommand(uint32_t command) { Tell(&CControl::OnCommand, command); }
bool CView::OnKey(KeyAction key) { return Tell(&CControl::OnKey, key); }
void CView::OnTimer(uint32_t id) { Tell(&CControl::OnTimer, id); }
void CView::OnFocusGained() { Tell(&CControl::OnFocusIn); }
void CView::OnFocusLost() { Tell(&CControl::OnFocusOut); }

void CView::BroadcastCommand(uint32_t command) {
  const Ref self = this;
  SendCommand(command);
  // `self` keeps this view through the command; the analyzer cannot see that count.
  for (const auto& child : Children()) {  // NOLINT(clang-analyzer-cplusplus.NewDelete)
    if (child->parent_ == this) child->BroadcastCommand(command);
  }
}

void CView::BubbleCommand(uint32_t command) {
  CView* ancestor = parent_;
  while (ancestor && !ancestor->listener_) ancestor = ancestor->parent_;
  if (ancestor) ancestor->SendCommand(command);
}

void CView::OnPointer(PointerAction action, const PointerEvent& event) {
  const auto tell = [&](auto handler) { Tell(handler, event); };
  const auto tell_or_bubble = [&](auto handler) {
    if (listener_) {
      tell(handler);
    } else if (parent_) {
      parent_->OnPointer(action, event);
    }
  };
  switch (action) {
    case PointerAction::Down: return tell_or_bubble(&CControl::OnPointerDown);
    case PointerAction::Up: return tell_or_bubble(&CControl::OnPointerUp);
    case PointerAction::UpOutside: return tell_or_bubble(&CControl::OnPointerUpOutside);
    case PointerAction::Enter: return tell_or_bubble(&CControl::OnPointerEnter);
    case PointerAction::Leave: return tell_or_bubble(&CControl::OnPointerLeave);
    case PointerAction::Click: return tell(&CControl::OnClick);
    case PointerAction::Aux: return tell(&CControl::OnPointerAux);
    case PointerAction::Drag: return tell(&CControl::OnPointerDrag);
  }
}

CView* CView::FindFocusable(CView* start, int step) {
  for (CView* view = start; view; view = view->SiblingAt(step)) {
    if (!view->visible_) continue;
    if (view->listener_ && view->options_.focusable && view->options_.enabled) return view;
    if (CView* found = FindFocusable(view->remembered_focus_, step)) return found;
    if (CView* found = FindFocusable(step > 0 ? view->GetFirstChild() : view->GetLastChild(), step)) return found;
  }
  return nullptr;
}

void CView::UpdateFocusEntry() {
  if (!options_.track_focus_entry) return;
  const Ref self = this;
  if (const Ref previous = std::exchange(marked_focus_entry_, nullptr)) {
    previous->focus_entry_mark_ = false;
    previous->Notify(&CControl::OnFocusEntryChanged);
  }
  CView* entry = remembered_focus_;
  if (!entry) return;
  while (entry->remembered_focus_) entry = entry->remembered_focus_;
  marked_focus_entry_ = entry;
  entry->focus_entry_mark_ = true;
  entry->Notify(&CControl::OnFocusEntryChanged);
}

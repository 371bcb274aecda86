#include "toolkit/containers/vertical_list_container.h"

#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

namespace {

int Scaled(uint32_t value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }

int Top(const CView& view) { return view.GetAbsoluteY(); }
int Bottom(const CView& view) { return view.GetAbsoluteY() + view.GetHeight(); }

CView* FirstShownChild(const CView& parent) {
  for (const auto& child : parent.Children()) {
    if (child->IsVisible()) return child;
  }
  return nullptr;
}

CView* LastShownChild(const CView& parent) {
  const auto children = parent.Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if ((*child)->IsVisible()) return *child;
  }
  return nullptr;
}

}  // namespace

CVerticalListContainer::CVerticalListContainer(CView& view)
    : CWidget(view), scroller_(CScrollHelper::Create(GetClientView(), AxisMode::Vertical)) {
  SetClassInfo(&kVerticalListContainerClass);
  content_ = CView::Create(scroller_.GetView());
  scroller_.AttachContent(*content_);
  content_->Options().auto_size = false;
  content_->Options().auto_height = true;
  layout_ = new CVerticalLayout;
  content_->SetLayout(layout_);
}

CVerticalListContainer* CVerticalListContainer::Enclosing(const CView& view) {
  for (CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    CControl* listener = ancestor->GetListener();
    if (listener && listener->IsKindOf(&kVerticalListContainerClass)) {
      return static_cast<CVerticalListContainer*>(listener);
    }
  }
  return nullptr;
}

void CVerticalListContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  if (const PropertyRecord* start = FindProperty(properties, kListStart)) {
    layout_->SetStart(Scaled(start->AsUnsigned(), gHorizontalScale));
  }
  if (const PropertyRecord* spacing = FindProperty(properties, kListSpacing)) {
    spacing_ = spacing->AsUnsigned();
    layout_->SetSpacing(Scaled(spacing_, gHorizontalScale));
  }
  content_->Relayout();
}

void CVerticalListContainer::OnWidthChanged() {
  const Ref view = GetView();
  CWindow::OnWidthChanged();
  scroller_.FitWidth(GetClientView().GetWidth());
}

void CVerticalListContainer::OnHeightChanged() {
  const Ref view = GetView();
  CWindow::OnHeightChanged();
  scroller_.FitHeight(GetClientView().GetHeight());
}

bool CVerticalListContainer::Contains(const CView& view) const {
  for (const CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor == content_) return true;
  }
  return false;
}

bool CVerticalListContainer::OnKey(KeyAction key) {
  const Ref view = GetView();
  switch (key) {
    case KeyAction::Up: return StepFocus(-1);
    case KeyAction::Down: return StepFocus(1);
    case KeyAction::PageUp: return PageUp();
    case KeyAction::PageDown: return PageDown();
    case KeyAction::Home: return GoToEnd(false, true);
    case KeyAction::End: return GoToEnd(true, true);
    case kRevealListEnd: return GoToEnd(true, false);
    default: return false;
  }
}

// Past the last item in either direction, the walk goes to that end of the list.
bool CVerticalListContainer::StepFocus(int direction) {
  const Ref<CView> from = GetView()->GetRememberedFocus();
  if (!from) return true;
  const bool forwards = direction > 0;
  const Ref<CView> found = forwards ? CView::FindNextFocusable(from->GetNextSibling())
                                    : CView::FindPreviousFocusable(from->GetPreviousSibling());
  if (!found) return GoToEnd(forwards, true);
  CView& client = GetClientView();
  if (Contains(*found)) {
    const int margin = Margin(gVerticalScale);
    if (!forwards && Top(*found) < Top(client)) {
      AnimateIntoAlignment(*content_, *found, client, margin, ScrollAxis::Vertical, Edge::Leading);
    } else if (forwards && Bottom(*found) > Bottom(client)) {
      AnimateIntoAlignment(*content_, *found, client, margin, ScrollAxis::Vertical, Edge::Trailing);
    }
  }
  CApplication::GetInstance().SetFocus(found);
  return true;
}

bool CVerticalListContainer::PageUp() {
  const CView& frame_view = *GetView();
  if (content_->GetHeight() < frame_view.GetHeight()) return true;
  int page = frame_view.GetHeight();
  for (const auto& child : content_->Children()) {
    if (Top(*child) >= Top(frame_view)) break;
    if (Bottom(*child) > Top(frame_view)) {
      page = frame_view.GetHeight() - (Bottom(*child) - Top(frame_view));
      break;
    }
  }
  const int scroll = std::min(-content_->GetTop(), page);
  if (scroll == 0) return true;
  content_->SetTop(content_->GetTop() + scroll);
  FocusFirstShownItem();
  return true;
}

bool CVerticalListContainer::PageDown() {
  const CView& frame_view = *GetView();
  const int height = frame_view.GetHeight();
  if (content_->GetHeight() < height) return true;
  int page = height;
  for (const auto& child : content_->Children()) {
    if (Top(*child) > Bottom(frame_view)) break;
    if (Top(*child) < Bottom(frame_view) && Bottom(*child) > Bottom(frame_view)) {
      page = Top(*child) - Top(frame_view);
      break;
    }
  }
  const int rest = content_->GetHeight() + content_->GetTop() - page;
  if (rest <= 0) return true;
  // Near the end the content's bottom comes to the frame's bottom.
  const int scroll = rest > page ? page : rest + page - height;
  content_->SetTop(content_->GetTop() - scroll);
  if (scroll != 0) FocusFirstShownItem();
  return true;
}

// An item whose top is level with the frame's is wholly in sight, and counts.
void CVerticalListContainer::FocusFirstShownItem() {
  const CView& frame_view = *GetView();
  for (const auto& child : content_->Children()) {
    CView* found = CView::FindNextFocusable(child);
    if (found && Top(*found) >= Top(frame_view) && Top(*found) < Bottom(frame_view)) {
      CApplication::GetInstance().SetFocus(found);
      return;
    }
  }
}

bool CVerticalListContainer::GoToEnd(bool last, bool move_focus) {
  const Ref<CView> end = last ? LastShownChild(*content_) : FirstShownChild(*content_);
  if (!end) return true;
  CView& client = GetClientView();
  if (content_->GetHeight() > client.GetHeight()) {
    AnimateIntoAlignment(*content_, *end, client, Margin(gHorizontalScale), ScrollAxis::Vertical,
                         last ? Edge::Trailing : Edge::Leading);
  }
  const Ref<CView> found = last ? CView::FindPreviousFocusable(end) : CView::FindNextFocusable(end);
  if (!found) return true;
  if (move_focus) {
    CApplication::GetInstance().SetFocus(found);
  } else {
    found->OnFocusGained();
    found->OnFocusLost();
  }
  return true;
}

void CVerticalListContainer::RevealFocus() {
  const Ref<CView> focused = gLastFocusView;
  if (!focused || !Contains(*focused)) return;
  CView& client = GetClientView();
  const int margin = Margin(gVerticalScale);
  if (Bottom(*focused) > Bottom(client)) {
    MoveIntoAlignment(*content_, *focused, client, margin, Edge::Trailing);
  } else if (Top(*focused) < Top(client)) {
    MoveIntoAlignment(*content_, *focused, client, margin, Edge::Leading);
  }
}

void CVerticalListContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  switch (code) {
    case command::kApplyOrder:
      if (const Ref<CView> parent = view->GetParent(); parent && parent->GetLayout()) {
        const Ref<CLayoutManager> layout = parent->GetLayout();
        layout->ApplyOrder(*parent);
        view->BubbleCommand(code);
      }
      view->Invalidate();
      return;
    case command::kUp: OnKey(KeyAction::Up); return;
    case command::kDown: OnKey(KeyAction::Down); return;
    case command::kPageUp: OnKey(KeyAction::PageUp); return;
    case command::kPageDown: OnKey(KeyAction::PageDown); return;
    case command::kHome: OnKey(KeyAction::Home); return;
    case command::kEnd: OnKey(KeyAction::End); return;
    case command::kRevealFocus: RevealFocus(); return;
    case command::kFocusIn:
      view->SetRememberedFocus(gLastFocusView);
      gLastFocusView = view.Get();
      view->BubbleCommand(code);
      view->UpdateFocusEntry();
      return;
    case command::kFocusOut: return;
    default: view->BubbleCommand(code); return;
  }
}

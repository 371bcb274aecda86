#include "toolkit/containers/horizontal_list_container.h"

#include "toolkit/containers/child_focus.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

namespace {

int Scaled(uint32_t value) { return static_cast<int>(static_cast<float>(value) * gHorizontalScale); }

bool Contains(const CView& outer, const CView& view) {
  for (const CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor == &outer) return true;
  }
  return false;
}

}  // namespace

CHorizontalListContainer::CHorizontalListContainer(CView& view)
    : CWidget(view), scroller_(CScrollHelper::Create(GetClientView(), AxisMode::Both)) {
  SetClassInfo(&kHorizontalListContainerClass);
  content_ = CView::Create(scroller_.GetView());
  content_->Options().auto_size = true;
  content_->Options().auto_width = true;
  scroller_.AttachContent(*content_);
  layout_ = new CVerticalLayout(false);
  content_->SetLayout(layout_);
}

void CHorizontalListContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::HorizontalListActivateOnFocus) activate_on_focus_ = record.AsFlag();
    if (record.Id() == Property::HorizontalListNoWrap) no_wrap_ = record.AsFlag();
    if (record.Id() == kHorizontalListStart) layout_->SetStart(Scaled(record.AsUnsigned()));
    if (record.Id() == kHorizontalListSpacing) {
      spacing_ = record.AsUnsigned();
      layout_->SetSpacing(Scaled(spacing_));
    }
  }
  content_->Relayout();
}

void CHorizontalListContainer::OnWidthChanged() {
  const Ref view = GetView();
  CWindow::OnWidthChanged();
  scroller_.FitWidth(GetClientView().GetWidth());
}

void CHorizontalListContainer::OnHeightChanged() {
  const Ref view = GetView();
  CWindow::OnHeightChanged();
  scroller_.FitHeight(GetClientView().GetHeight());
}

int CHorizontalListContainer::Margin() const { return Scaled(spacing_); }

void CHorizontalListContainer::Reveal(const CView& item, Edge edge) {
  const CView& client = GetClientView();
  const bool beyond = edge == Edge::Leading ? item.GetAbsoluteX() < client.GetAbsoluteX()
                                            : item.GetRect().right() > client.GetRect().right();
  if (beyond) AnimateIntoAlignment(*content_, item, client, Margin(), ScrollAxis::Horizontal, edge);
}

bool CHorizontalListContainer::Step(FocusDirection direction) {
  const Ref view = GetView();
  const bool backward = direction == FocusDirection::Backward;
  if (!RememberedChild(*view)) return false;
  const ChildFocus found = FindChildFocus(*view, direction, !no_wrap_);
  if (!found.view) {
    if (backward && no_wrap_ && !passing_left_up_) {
      passing_left_up_ = true;
      view->BubbleCommand(command::kLeft);
      passing_left_up_ = false;
    }
    return false;
  }
  const Ref target = found.view;
  // An item reached by going round lies at the other end.
  if (Contains(*content_, *target)) Reveal(*target, backward != found.wrapped ? Edge::Leading : Edge::Trailing);
  CApplication::GetInstance().SetFocus(target);
  if (activate_on_focus_) target->OnKey(KeyAction::Enter);
  return true;
}

bool CHorizontalListContainer::FocusEnd(FocusStep step, Edge edge) {
  const Ref view = GetView();
  const Ref found = NavigateFocus(step);
  if (!found) return false;
  CApplication::GetInstance().SetFocus(found);
  if (edge == Edge::Leading) {
    if (CView* first = content_->GetFirstChild()) Reveal(*first, edge);
  } else if (Contains(*content_, *found)) {
    Reveal(*found, edge);
  }
  return true;
}

bool CHorizontalListContainer::OnKey(KeyAction key) {
  switch (key) {
    case KeyAction::Left:
    case KeyAction::Up: return Step(FocusDirection::Backward);
    case KeyAction::Right:
    case KeyAction::Down: return Step(FocusDirection::Forward);
    case KeyAction::Home: return FocusEnd(FocusStep::FirstFocusable, Edge::Leading);
    case KeyAction::End: return FocusEnd(FocusStep::LastFocusable, Edge::Trailing);
    default: return false;
  }
}

void CHorizontalListContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  switch (code) {
    case command::kLeft: OnKey(KeyAction::Left); return;
    case command::kRight: OnKey(KeyAction::Right); return;
    case command::kFocusIn: return NoteFocusBelow(*view, true);
    default: return view->BubbleCommand(code);
  }
}

#include "toolkit/containers/flow_container.h"

#include <algorithm>

#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

namespace {

constexpr std::pair<uint32_t, KeyAction> kCommandKeys[] = {
    {command::kLeft, KeyAction::Left}, {command::kRight, KeyAction::Right}, {command::kUp, KeyAction::Up},
    {command::kDown, KeyAction::Down}, {command::kHome, KeyAction::Home},   {command::kEnd, KeyAction::End},
};

}  // namespace

void CFlowLayout::Arrange(CView& view) {
  const Ref held = &view;
  SetContent(view);
  int x = left_margin_;
  int y = top_margin_;
  int row_height = 0;
  for (const auto& child : view.Children()) {
    if (!child->IsVisible()) continue;
    // The spacing after a child counts, so a child wider than the content starts a row of its own.
    if (view.GetWidth() < x + child->GetWidth() + horizontal_spacing_) {
      x = left_margin_;
      y += row_height + vertical_spacing_;
      row_height = 0;
    }
    child->SetLeft(x);
    child->SetTop(y);
    row_height = std::max(row_height, child->GetHeight());
    x += child->GetWidth() + horizontal_spacing_;
  }
  SettleHome();
}

// Rows are given by the layout, so only the order within a row is the user's.
void CFlowLayout::OnDraggedMoved(Direction direction) {
  if (direction == Direction::Vertical) {
    KeepInside(direction, top_margin_);
  } else if (!KeepInside(direction, left_margin_)) {
    TradePlaces(direction);
  }
}

bool CFlowLayout::ComesFirst(const CView& a, const CView& b) const {
  return a.GetTop() != b.GetTop() ? a.GetTop() < b.GetTop() : a.GetLeft() < b.GetLeft();
}

CFlowContainer::CFlowContainer(CView& view) : CWidget(view), layout_(new CFlowLayout) {
  content_view_ = CView::Create(&GetClientView());
  content_view_->SetWidth(GetClientView().GetWidth());
  content_view_->SetHeight(GetClientView().GetHeight());
  content_view_->SetLayout(layout_);
}

void CFlowContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  const auto scaled = [&](Property id, float scale, void (CFlowLayout::*set)(int)) {
    if (const PropertyRecord* record = FindProperty(properties, id)) {
      (layout_.Get()->*set)(static_cast<int>(static_cast<float>(record->AsInt()) * scale));
    }
  };
  scaled(kFlowLeftMargin, gHorizontalScale, &CFlowLayout::SetLeftMargin);
  scaled(kFlowTopMargin, gVerticalScale, &CFlowLayout::SetTopMargin);
  scaled(kFlowHorizontalSpacing, gHorizontalScale, &CFlowLayout::SetHorizontalSpacing);
  scaled(kFlowVerticalSpacing, gVerticalScale, &CFlowLayout::SetVerticalSpacing);
  content_view_->Relayout();
}

// Ends every drag of a child, whose release comes here.
void CFlowContainer::OnPointerUp(const PointerEvent&) {
  const Ref view = GetView();
  const std::vector<CView*> order = layout_->Drop();
  ReorderFocusables(order);
}

bool CFlowContainer::OnKey(KeyAction key) {
  const Ref view = GetView();
  const auto focus = [](FocusStep step) {
    CView* found = NavigateFocus(step);
    if (found) CApplication::GetInstance().SetFocus(found);
    return found != nullptr;
  };
  switch (key) {
    case KeyAction::Left:
    case KeyAction::Up: return focus(FocusStep::Previous);
    case KeyAction::Right:
    case KeyAction::Down: return focus(FocusStep::Next);
    case KeyAction::End: return focus(FocusStep::LastFocusable);
    case KeyAction::Home: CApplication::GetInstance().FocusFirst(); return true;
    default: return false;
  }
}

// The children are widgets, which turn the keys that they do not use into commands.
void CFlowContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  const auto key = std::find_if(std::begin(kCommandKeys), std::end(kCommandKeys),
                                [&](const auto& entry) { return entry.first == code; });
  if (key == std::end(kCommandKeys)) return CWidget::OnCommand(code);
  if (!OnKey(key->second)) view->BubbleCommand(code);
}

void CFlowContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (content_view_) content_view_->SetWidth(GetClientView().GetWidth());
}

void CFlowContainer::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (content_view_) content_view_->SetHeight(GetClientView().GetHeight());
}

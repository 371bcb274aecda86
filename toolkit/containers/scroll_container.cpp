#include "toolkit/containers/scroll_container.h"

#include <algorithm>
#include <span>

#include "toolkit/containers/view_watch.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

namespace {

using CommandKeys = std::span<const std::pair<uint32_t, KeyAction>>;

constexpr std::pair<uint32_t, KeyAction> kVerticalCommands[] = {
    {command::kUp, KeyAction::Up},         {command::kDown, KeyAction::Down},
    {command::kPageUp, KeyAction::PageUp}, {command::kPageDown, KeyAction::PageDown},
    {command::kHome, KeyAction::Home},     {command::kEnd, KeyAction::End},
};
constexpr std::pair<uint32_t, KeyAction> kHorizontalCommands[] = {
    {command::kLeft, KeyAction::Left},
    {command::kRight, KeyAction::Right},
};

int Scaled(uint32_t value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }

// On the screen, along the list.
int StartOf(const CView& view, bool vertical) { return vertical ? view.GetAbsoluteY() : view.GetAbsoluteX(); }
int EndOf(const CView& view, bool vertical) {
  return StartOf(view, vertical) + (vertical ? view.GetHeight() : view.GetWidth());
}

}  // namespace

void CScrollLayout::Arrange(CView& view) {
  const Ref held = &view;
  SetContent(view);
  int position = margin_;
  for (const auto& child : view.Children()) {
    if (!child->IsVisible()) continue;
    if (vertical_) {
      child->SetTop(position);
      position += child->GetHeight() + spacing_;
    } else {
      child->SetLeft(position);
      position += child->GetWidth() + spacing_;
    }
  }
  const auto start = [this](const CView* child) {
    if (!child || !child->IsVisible()) return 0;
    return vertical_ ? child->GetTop() : child->GetLeft();
  };
  const auto end = [this](const CView* child) {
    if (!child || !child->IsVisible()) return 0;
    return vertical_ ? child->GetTop() + child->GetHeight() : child->GetLeft() + child->GetWidth();
  };
  int extent = end(view.GetLastChild()) - start(view.GetFirstChild());
  if (extent != 0) extent += 2 * margin_;
  (vertical_ ? vertical_extent_ : horizontal_extent_) = extent;
  SettleHome();
}

// An item moves only along the list.
void CScrollLayout::OnDraggedMoved(Direction direction) {
  if (direction != Along()) return PinToHome(direction);
  if (!KeepInside(direction, margin_)) TradePlaces(direction);
}

bool CScrollLayout::ComesFirst(const CView& a, const CView& b) const {
  return vertical_ ? a.GetTop() < b.GetTop() : a.GetLeft() < b.GetLeft();
}

CScrollContainer::CScrollContainer(CView& view)
    : CWidget(view), scroller_(CScrollHelper::Create(GetClientView(), AxisMode::Both)), layout_(new CScrollLayout) {
  content_ = CView::Create(scroller_.GetView());
  content_->SetLayout(layout_);
  scroller_.AttachContent(*content_);
}

void CScrollContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  const auto word = [this](Property id) {
    return layout_words[static_cast<size_t>(id) - static_cast<size_t>(Property::LayoutWord1)];
  };
  const int extra = static_cast<int>(word(kScrollExtraBreadth));
  const int width = view->GetWidth();
  const int height = view->GetHeight();
  const bool vertical = layout_order == static_cast<int>(kVerticalScrollList);
  if (vertical || layout_order == static_cast<int>(kHorizontalScrollList)) {
    const float scale = vertical ? gVerticalScale : gHorizontalScale;
    layout_->SetOrientation(vertical);
    layout_->SetMargin(Scaled(word(kScrollMargin), scale));
    layout_->SetSpacing(Scaled(word(kScrollSpacing), scale));
    for (CView* part : {&GetClientView(), scroller_.GetView(), content_.Get()}) {
      part->SetWidth(vertical ? width + extra : width);
      part->SetHeight(vertical ? height : height + extra);
    }
    if (!std::exchange(watching_extent_, true)) {
      WatchView(*content_, view_event::kRelaidOut, *this, &CScrollContainer::FollowExtent);
    }
    FollowExtent();
  }
  content_->Relayout();
}

void CScrollContainer::FollowExtent() {
  if (layout_->IsVertical()) return OnHeightChanged();
  OnWidthChanged();
}

void CScrollContainer::OnHeightChanged() {
  const Ref view = GetView();
  CWidget::OnHeightChanged();
  if (!content_ || !layout_->IsVertical()) return;
  CView& client = GetClientView();
  const int extent = layout_->GetVerticalExtent();
  if (std::exchange(last_vertical_extent_, extent) != extent) {
    if (extent < 0) client.SetHeight(0);
    content_->SetHeight(std::max(extent, 0));
  }
  scroller_.GetView()->SetHeight(client.GetHeight());
}

void CScrollContainer::OnWidthChanged() {
  const Ref view = GetView();
  CWidget::OnWidthChanged();
  if (!content_ || layout_->IsVertical()) return;
  CView& client = GetClientView();
  const int extent = layout_->GetHorizontalExtent();
  if (std::exchange(last_horizontal_extent_, extent) == extent) return;
  if (extent < 0) client.SetWidth(0);
  content_->SetWidth(std::max(extent, 0));
  scroller_.GetView()->SetWidth(client.GetWidth());
}

void CScrollContainer::SetDisplayValue(Value value) {
  const Ref view = GetView();
  CWidget::SetDisplayValue(std::move(value));
  const TagList* tags = std::get_if<TagList>(&display_value_);
  if (!tags) return;
  const auto children = content_->Children();
  if (tags->size() > children.size()) return;
  for (size_t i = 0; i < tags->size(); ++i) children[i]->Options().tag = (*tags)[i];
}

void CScrollContainer::ResetScrollPosition() {
  const Ref view = GetView();
  content_->Relayout();
  content_->SetLeft(0);
  content_->SetTop(0);
}

// Ends every drag of an item, whose release comes here.
void CScrollContainer::OnPointerUp(const PointerEvent&) {
  const Ref view = GetView();
  if (!content_->GetFirstChild()) return;
  const std::vector<CView*> items = layout_->Drop();
  ReorderFocusables(items);
  TagList order = ReportedOrder(items);
  if (std::holds_alternative<TagList>(display_value_)) display_value_ = order;
  if (GetUserData() != kNoUserData) SendEvent(WidgetEventType::Activated, std::move(order));
}

// The shown items' tags in their new order. With a list of tags, what comes back is that list with the shown items'
// entries put in the new order, and every other entry, duplicates included, where it was: so whatever the list stands
// for keeps each of its entries once.
TagList CScrollContainer::ReportedOrder(const std::vector<CView*>& items) const {
  TagList tags;
  for (const CView* item : items) tags.push_back(static_cast<uint16_t>(item->Options().tag));
  const TagList* shown = std::get_if<TagList>(&display_value_);
  if (!shown) return tags;
  TagList order = *shown;
  std::vector<bool> taken(order.size());
  std::vector<size_t> places;
  TagList moved;
  for (const uint16_t tag : tags) {
    for (size_t i = 0; i < order.size(); ++i) {
      if (taken[i] || order[i] != tag) continue;
      taken[i] = true;
      places.push_back(i);
      moved.push_back(tag);
      break;
    }
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < places.size(); ++i) order[places[i]] = moved[i];
  return order;
}

bool CScrollContainer::OnKey(KeyAction key) {
  const Ref view = GetView();
  switch (key) {
    case KeyAction::Up:
    case KeyAction::Left: return StepFocus(false);
    case KeyAction::Down:
    case KeyAction::Right: return StepFocus(true);
    case KeyAction::Home: return JumpFocus(false);
    case KeyAction::End: return JumpFocus(true);
    default: return false;
  }
}

bool CScrollContainer::StepFocus(bool forward) {
  const Ref view = GetView();
  const Ref current = view->GetRememberedFocus();
  if (!current) return false;  // No item has had the focus yet, so there is no place to step from.
  const Ref target = forward ? CView::FindNextFocusable(current->GetNextSibling())
                             : CView::FindPreviousFocusable(current->GetPreviousSibling());
  if (!target) {
    if (pass_ends_up) view->BubbleCommand(forward ? command::kDown : command::kUp);
    return true;
  }
  if (Contains(*target)) {
    const bool vertical = layout_->IsVertical();
    const CView& client = GetClientView();
    const bool shown = forward ? EndOf(*target, vertical) <= EndOf(client, vertical)
                               : StartOf(*target, vertical) >= StartOf(client, vertical);
    if (!shown) {
      AnimateIntoAlignment(*content_, *target, client, Margin(vertical ? gVerticalScale : gHorizontalScale),
                           vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal,
                           forward ? Edge::Trailing : Edge::Leading);
    }
  }
  CApplication::GetInstance().SetFocus(target);
  return true;
}

bool CScrollContainer::JumpFocus(bool to_end) {
  const Ref view = GetView();
  const Ref target = NavigateFocus(to_end ? FocusStep::LastFocusable : FocusStep::FirstFocusable);
  if (!target) return false;
  const bool vertical = layout_->IsVertical();
  const CView& client = GetClientView();
  const int margin = Margin(gHorizontalScale);
  const ScrollAxis axis = vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
  if (!to_end) {
    const CView* first = content_->GetFirstChild();
    if (first && StartOf(*first, vertical) < StartOf(client, vertical)) {
      AnimateIntoAlignment(*content_, *first, client, margin, axis, Edge::Leading);
    }
  } else if (Contains(*target) && EndOf(*target, vertical) > EndOf(client, vertical)) {
    AnimateIntoAlignment(*content_, *target, client, margin, axis, Edge::Trailing);
  }
  CApplication::GetInstance().SetFocus(target);
  return true;
}

void CScrollContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  const CommandKeys keys = layout_->IsVertical() ? CommandKeys(kVerticalCommands) : CommandKeys(kHorizontalCommands);
  const auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& entry) { return entry.first == code; });
  if (key != keys.end()) {
    OnKey(key->second);
  } else if (code == command::kFocusIn) {
    // Key walks start from the item that took the focus; the containers around see the list as what has it.
    view->SetRememberedFocus(gLastFocusView);
    gLastFocusView = view.Get();
    view->BubbleCommand(code);
    view->UpdateFocusEntry();
  } else if (code != command::kFocusOut) {
    view->BubbleCommand(code);
  }
}

bool CScrollContainer::Contains(const CView& view) const {
  for (const CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor == content_) return true;
  }
  return false;
}

int CScrollContainer::Margin(float scale) const {
  return Scaled(layout_words[static_cast<size_t>(kScrollSpacing) - static_cast<size_t>(Property::LayoutWord1)], scale);
}

#include "toolkit/containers/row_container.h"

#include <utility>

#include "toolkit/containers/view_watch.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

namespace {

// The bar stands this far inside the row, above and below.
constexpr int kBarInset = 3;
// The row's own placement, which it keeps to itself.
constexpr uint32_t kRowPlaced = 36865;
// What the row tells its page when the focus leaves it.
constexpr uint64_t kFocusLeftRow = 3;

int Scaled(uint32_t value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }

}  // namespace

CRowContainer::CRowContainer(CView& view) : CWidget(view) {
  CView& client = GetClientView();
  client.SetClipChildren(false);
  // Behind the content, so that the highlight never covers the row's controls.
  highlight_ = CView::Create(&client);
  highlight_->SetTop(kBarInset);
  content_ = CView::Create(&client);
  layout_ = new CRowLayout;
  content_->SetLayout(layout_);
}

void CRowContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::RowMode) mode_ = static_cast<RowMode>(record.AsUnsigned());
    if (record.Id() == kRowMarginX) layout_->margin_x = Scaled(record.AsUnsigned(), gHorizontalScale);
    if (record.Id() == kRowMarginY) layout_->margin_y = Scaled(record.AsUnsigned(), gVerticalScale);
    if (record.Id() == kRowSpacingX) layout_->spacing_x = Scaled(record.AsUnsigned(), gHorizontalScale);
    if (record.Id() == kRowSpacingY) layout_->spacing_y = Scaled(record.AsUnsigned(), gVerticalScale);
  }
  layout_->mode = static_cast<uint32_t>(mode_);
  content_->Relayout();
  if (view->Options().auto_height) {
    // The row is as high as what its layout needs.
    content_->Options().auto_height = true;
    // Once, however often the properties are applied.
    if (!std::exchange(watching_extent_, true)) {
      WatchView(*content_, view_event::kRelaidOut, *this, &CRowContainer::OnHeightChanged);
    }
    OnHeightChanged();
  } else {
    GetClientView().SetHeight(view->GetHeight());
    content_->SetHeight(view->GetHeight());
  }
}

void CRowContainer::OnHeightChanged() {
  const Ref view = GetView();
  CView& client = GetClientView();
  if (content_->Options().auto_height) {
    const int extent = layout_->GetContentHeight();
    if (extent != last_extent_) {
      last_extent_ = extent;
      client.SetHeight(std::max(extent, 0));
      content_->SetHeight(std::max(extent, 0));
    }
  } else {
    client.SetHeight(view->GetHeight() - 2 * frame.inset_y);
    content_->SetHeight(client.GetHeight());
  }
  highlight_->SetHeight(client.GetHeight() > 5 ? client.GetHeight() - 2 * kBarInset : 0);
}

void CRowContainer::OnWidthChanged() {
  const Ref view = GetView();
  CView& client = GetClientView();
  client.SetWidth(view->GetWidth() - 2 * frame.inset_x);
  content_->SetWidth(client.GetWidth());
  highlight_->SetWidth(client.GetWidth());
}

void CRowContainer::OnTopChanged() { highlight_->SetTop(kBarInset); }

void CRowContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  switch (code) {
    case command::kApplyOrder: return ApplyOrderToParent();
    case kRowPlaced: return;
    case command::kLeft:
      if (mode_ == RowMode::PassArrows) return view->BubbleCommand(code);
      return MoveFocus(code, FocusDirection::Backward);
    case command::kRight:
      if (mode_ == RowMode::PassArrows) return view->BubbleCommand(code);
      return MoveFocus(code, FocusDirection::Forward);
    case command::kTab:
      if (mode_ != RowMode::TabMoves) return view->BubbleCommand(code);
      return MoveFocus(code, FocusDirection::Forward);
    case command::kFocusIn:
      NoteFocusBelow(*view, false);
      SendEvent(WidgetEventType::RowFocusChanged);
      focused_ = true;
      return Highlight(look.background_colors.focused);
    case command::kFocusOut:
      view->BubbleCommand(code);
      SendEvent(WidgetEventType::RowFocusChanged, NumberValue(kFocusLeftRow));
      focused_ = false;
      if (HasFocusedImage()) ShowFocusedImage(false);
      highlight_->SetBackgroundColor(0);
      return;
    case command::kPointerEnter:
      hovered_ = true;
      if (HasFocusedImage()) return ShowFocusedImage(true);
      if (!focused_ && look.background_colors.hover != 0)
        return highlight_->SetBackgroundColor(look.background_colors.hover);
      if (look.background_colors.focused != 0) highlight_->SetBackgroundColor(look.background_colors.focused);
      return;
    case command::kPointerLeave:
      hovered_ = false;
      if (!focused_) EndHighlight();
      return;
    default: return view->BubbleCommand(code);
  }
}

void CRowContainer::MoveFocus(uint32_t, FocusDirection direction) {
  const Ref view = GetView();
  if (CView* found = FindChildFocus(*view, direction, true).view) CApplication::GetInstance().SetFocus(found);
}

void CRowContainer::ApplyOrderToParent() {
  const Ref view = GetView();
  const Ref parent = view->GetParent();
  if (!parent) return;
  const Ref layout = parent->GetLayout();
  if (!layout) return;
  layout->ApplyOrder(*parent);
  for (Ref target = parent; target; target = target->GetParent()) {
    if (target->GetListener()) return target->SendCommand(command::kApplyOrder);
  }
}

bool CRowContainer::HasFocusedImage() const {
  return look.image_names.focused.has_value() || look.images.focused.index != 0;
}

void CRowContainer::ShowFocusedImage(bool shown) {
  CView& view = *GetView();
  if (!shown) return view.SetShowImage(false);
  view.SetShowImage(true);
  if (look.image_names.focused) {
    view.SetBackgroundImageResource(*look.image_names.focused, 0);
  } else {
    view.SetBackgroundImageResource(look.images.focused.package, look.images.focused.index);
  }
}

void CRowContainer::Highlight(SkColor bar_color) {
  if (HasFocusedImage()) return ShowFocusedImage(true);
  if (bar_color != 0) highlight_->SetBackgroundColor(bar_color);
}

void CRowContainer::EndHighlight() {
  if (HasFocusedImage()) return ShowFocusedImage(false);
  highlight_->SetBackgroundColor(0);
}

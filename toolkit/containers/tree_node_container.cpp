#include "toolkit/containers/tree_node_container.h"

#include <SkCanvas.h>

#include "toolkit/containers/view_watch.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/images/image_cache.h"

namespace {

constexpr int kTitleFontSize = 20;
constexpr SkColor kTitleColor = SK_ColorWHITE;
constexpr SkColor kFocusedHeader = 0x55ffffff;
constexpr SkColor kHoveredHeader = 0x33ffffff;
constexpr int kHeaderMiddle = 11;  // Marks are centred on this row.
constexpr int kButtonGap = 5;      // Between the button and the right edge.
constexpr int kButtonZoneWidth = 23;
// Where the pointer lights the button: from 15 to 5 pixels short of the right edge, and these rows.
constexpr int kHotZoneStart = 15;
constexpr int kHotZoneTop = 7;
constexpr int kHotZoneBottom = 21;
// A walk through headers ends after this many steps even if every step moved nowhere.
constexpr int kMostPageSteps = 10000;

int Scaled(uint32_t value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }

Alignment AlignmentOf(uint8_t value) {
  return value <= static_cast<uint8_t>(Alignment::None) ? static_cast<Alignment>(value) : Alignment::None;
}

// A view that the keys stop at: a node's frame, with a height, that has not been left out.
CTreeNodeContainer* HeaderOf(CView* view) {
  if (!view || view->GetHeight() == 0) return nullptr;
  CTreeNodeContainer* node = CTreeNodeContainer::Of(*view);
  return node && !node->IsExcluded() ? node : nullptr;
}

void SetShown(CView& view, bool shown) {
  const Ref held = &view;
  view.Options().pointer_target = shown;
  view.Options().free_moving = !shown;
  view.SetVisible(shown);
}

}  // namespace

CTreeNodeContainer::CTreeNodeContainer(CView& view)
    : CWidget(view), node_view_(CView::Create(&GetClientView())), title_(AddControl<CTextControl>(*node_view_)) {
  SetClassInfo(&kTreeNodeContainerClass);
  title_.font_size = Scaled(kTitleFontSize, gVerticalScale);
  title_.vertical_align = TextVerticalAlign::Lowered;
  CView& title_view = *title_.GetView();
  title_view.SetForegroundColor(kTitleColor);
  title_view.Options().auto_width = true;
  title_view.SetHeight(kHeaderHeight);  // So that a title shows before the page sets a font size.
  title_view.Invalidate();
  layout_ = new CTreeLayout;
  node_view_->SetLayout(layout_);
  GetClientView().SetClipChildren(true);
}

CTreeNodeContainer* CTreeNodeContainer::Of(const CView& view) {
  CControl* listener = view.GetListener();
  return listener && listener->IsKindOf(&kTreeNodeContainerClass) ? static_cast<CTreeNodeContainer*>(listener)
                                                                  : nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::Enclosing(const CView& view) {
  for (CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (CTreeNodeContainer* node = Of(*ancestor)) return node;
  }
  return nullptr;
}

void CTreeNodeContainer::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  CView& title_view = *title_.GetView();
  for (const PropertyRecord& record : properties) {
    const Property id = record.Id();
    if (id == kTreeTitleHorizontalAlignment) title_view.SetHorizontalAlignment(AlignmentOf(record.AsByte()));
    if (id == Property::VerticalTextAlignment) title_view.SetVerticalAlignment(AlignmentOf(record.AsByte()));
    if (id == Property::AutoSize) title_view.Options().auto_size = record.AsFlag();
    if (id == Property::TextLeft) title_view.SetLeft(record.AsInt());
    if (id == Property::TreeExpandable) expandable_ = record.AsFlag();
    if (id == Property::TreeExpandedImage) expanded_image_ = record.AsIndex();
    if (id == Property::TreeCollapsedImage) collapsed_image_ = record.AsIndex();
    if (id == Property::TreeUnusedImage) unused_image_ = record.AsIndex();
    if (id == Property::TreeButtonImage) button_image_ = record.AsIndex();
    if (id == Property::TreeButtonHotImage) button_hot_image_ = record.AsIndex();
    if (id == kTreeIndent) layout_->SetIndent(Scaled(record.AsUnsigned(), gHorizontalScale));
    if (id == kTreeTopMargin) layout_->SetTopMargin(Scaled(record.AsUnsigned(), gVerticalScale));
    if (id == kTreeRightMargin) layout_->SetRightMargin(Scaled(record.AsUnsigned(), gHorizontalScale));
    if (id == kTreeSpacing) layout_->SetSpacing(Scaled(record.AsUnsigned(), gVerticalScale));
  }
  if (look.font_name) title_.font_id = look.font_name;
  if (look.font_size != 0) {
    title_.font_size = static_cast<int>(look.font_size);
    title_view.SetHeight(kHeaderHeight);
    title_view.Invalidate();
  }

  node_view_->Relayout();
  if (view->Options().auto_height) {
    fits_content_ = true;
    node_view_->Options().auto_height = false;  // The layout's measure holds, margins included.
    if (!std::exchange(watching_height_, true)) {
      WatchView(*node_view_, view_event::kRelaidOut, *this, &CTreeNodeContainer::OnHeightChanged);
    }
    OnHeightChanged();
  } else {
    fits_content_ = false;
    GetClientView().SetHeight(view->GetHeight());
    node_view_->SetHeight(view->GetHeight());
  }
}

void CTreeNodeContainer::OnHeightChanged() {
  const Ref view = GetView();
  CView& client = GetClientView();
  if (fits_content_) {
    const int height = layout_->GetContentHeight();
    if (height == last_height_) return;
    last_height_ = height;
    client.SetHeight(std::max(height, 0));
    node_view_->SetHeight(std::max(height, 0));
  } else {
    client.SetHeight(view->GetHeight() - 2 * frame.inset_y);
    node_view_->SetHeight(client.GetHeight());
  }
}

void CTreeNodeContainer::OnWidthChanged() {
  const Ref view = GetView();
  const CView* parent = view->GetParent();
  CView& client = GetClientView();
  client.SetWidth((parent ? parent->GetWidth() : view->GetWidth()) - CTreeLayout::kExpanderWidth);
  node_view_->SetWidth(client.GetWidth());
}

void CTreeNodeContainer::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  if (expanded_) Fold(false);  // Children follow the flag, which a new state clears.
  excluded_ = state != WidgetState::Normal;
  SetShown(*view, state == WidgetState::Normal && !Enclosing(*view));
}

void CTreeNodeContainer::SetDisplayValue(Value value) {
  const Ref view = GetView();
  const bool has_value = !std::holds_alternative<std::monostate>(value);
  CWidget::SetDisplayValue(std::move(value));
  if (!has_value) return;
  const auto* range = std::get_if<NumericRange>(&bound_value_);
  const auto text = FormatValueText(display_value_, edit_kind_, range ? range->format : DisplayFormat{});
  title_.SetText(text.value_or(u""));
}

void CTreeNodeContainer::Fold(bool open) {
  const Ref view = GetView();
  const auto children = node_view_->Children();
  for (size_t i = 1; i < children.size(); ++i) {
    const CTreeNodeContainer* child = Of(*children[i]);
    if (!child || !child->excluded_) SetShown(*children[i], open);
  }
  expanded_ = open;
  view->Invalidate();
}

void CTreeNodeContainer::Activate() {
  if (IsInteractive()) SendEvent(WidgetEventType::Activated, NumberValue(0));
}

SkIPoint CTreeNodeContainer::PointerInFrame() const {
  const CView& view = *GetView();
  return CApplication::GetInstance().PointerPosition() - SkIPoint{view.GetAbsoluteX(), view.GetAbsoluteY()};
}

void CTreeNodeContainer::OnClick(const PointerEvent&) {
  const Ref view = GetView();
  const SkIPoint at = PointerInFrame();
  const int width = GetClientView().GetWidth();
  if (at.x() > CTreeLayout::kExpanderWidth) {
    if (at.x() > width - kButtonZoneWidth && at.x() <= width && at.y() >= 1 && at.y() <= kHeaderHeight) Activate();
  } else if (expandable_) {
    Fold(!expanded_);
  }
}

void CTreeNodeContainer::OnPointerEnter(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  const SkIPoint at = PointerInFrame();
  const int width = GetClientView().GetWidth();
  const bool hot = at.x() > width - kHotZoneStart && at.x() <= width - kButtonGap && at.y() >= kHotZoneTop &&
                   at.y() <= kHotZoneBottom;
  if (hot == hot_ && IsHovered()) return;
  hot_ = hot;
  CWidget::OnPointerEnter(event);
  view->Invalidate();
}

void CTreeNodeContainer::OnPointerLeave(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  hot_ = false;
  CWidget::OnPointerLeave(event);
  view->Invalidate();
}

void CTreeNodeContainer::Draw(SkCanvas& canvas) {
  CWidget::Draw(canvas);
  const int width = GetClientView().GetWidth();
  if (IsFocused() || IsHovered()) {
    SkPaint paint;
    paint.setColor(IsFocused() ? kFocusedHeader : kHoveredHeader);
    canvas.drawRect(SkRect::MakeIWH(width, kHeaderHeight), paint);
  }
  if (IsHovered() && button_image_ != 0 && button_hot_image_ != 0) {
    DrawImage(canvas, hot_ ? button_hot_image_ : button_image_, width - kButtonGap, true);
  }
  if (expandable_) DrawImage(canvas, expanded_ ? expanded_image_ : collapsed_image_, 0, false);
}

// With `from_right`, `left` is where the image ends.
void CTreeNodeContainer::DrawImage(SkCanvas& canvas, uint16_t id, int left, bool from_right) const {
  if (id == 0) return;
  const SkBitmap* image = CImageCache::GetInstance().GetByResource(look.images.normal.package, id);
  if (!image) return;
  const int x = from_right ? left - image->width() : left;
  const int y = kHeaderMiddle - image->height() / 2;  // Whole pixels, as the header's other parts.
  canvas.drawBitmap(*image, SkIntToScalar(x), SkIntToScalar(y));
}

void CTreeNodeContainer::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  RevealHeader();
  view->Invalidate();
}

void CTreeNodeContainer::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  view->Invalidate();
}

// Moves the enclosing list at once, far enough for the whole header to show.
void CTreeNodeContainer::RevealHeader() {
  const CView& view = *GetView();
  CVerticalListContainer* list = CVerticalListContainer::Enclosing(view);
  if (!list) return;
  const Ref list_view = list->GetView();
  CView& content = *list->GetContentView();
  const CView& client = list->GetClientView();
  const int top = view.GetAbsoluteY();
  const int client_top = client.GetAbsoluteY();
  if (top + kHeaderHeight > client_top + client.GetHeight()) {
    content.SetTop(content.GetTop() + client_top + client.GetHeight() - top - kHeaderHeight);
  } else if (top < client_top) {
    content.SetTop(content.GetTop() + client_top - top);
  }
}

CView* CTreeNodeContainer::PreviousHeader() const {
  CView* answer = nullptr;
  // Through the earlier siblings; into the last child of an open node, whose own header is the answer unless one of
  // its children has one.
  for (CView* view = GetView()->GetPreviousSibling(); view;) {
    const CTreeNodeContainer* node = HeaderOf(view);
    if (!node) {
      view = view->GetPreviousSibling();
      continue;
    }
    answer = view;
    if (!node->HasOpenChildren()) return answer;
    view = node->layout_->LastItem();
  }
  if (answer) return answer;
  const CTreeNodeContainer* parent = Enclosing(*GetView());
  return parent ? parent->GetView() : nullptr;
}

CView* CTreeNodeContainer::NextHeader() const {
  // The first child of an open node comes first; after the last sibling the walk goes on after the enclosing node.
  CView* view = nullptr;
  const CView* level = GetView();
  if (HasOpenChildren()) {
    for (const Weak<CView>& item : layout_->Items()) {
      view = item;
      if (view) break;
    }
  }
  if (!view) {
    view = level->GetNextSibling();
    const CTreeNodeContainer* parent = Enclosing(*level);
    level = parent ? parent->GetView() : nullptr;
  }
  for (;;) {
    for (; view; view = view->GetNextSibling()) {
      if (HeaderOf(view)) return view;
    }
    if (!level) return nullptr;
    view = level->GetNextSibling();
    const CTreeNodeContainer* parent = Enclosing(*level);
    level = parent ? parent->GetView() : nullptr;
  }
}

bool CTreeNodeContainer::OnKey(KeyAction key) {
  const Ref view = GetView();
  switch (key) {
    case KeyAction::Left:
    case KeyAction::Right:
      if (!expandable_) return CWidget::OnKey(key);
      Fold(key == KeyAction::Right);
      return true;
    case KeyAction::Up:
    case KeyAction::Down:
      if (CView* header = key == KeyAction::Up ? PreviousHeader() : NextHeader()) {
        CApplication::GetInstance().SetFocus(header);
      }
      return true;
    case KeyAction::PageUp: return OnPageKey(false);
    case KeyAction::PageDown: return OnPageKey(true);
    case KeyAction::Tab: view->BubbleCommand(command::kTab); return true;
    case KeyAction::Enter: Activate(); return true;
    default: return false;
  }
}

// Walks from header to header, each of which scrolls the list as it takes the focus, until the list has moved by a
// page or the headers run out.
bool CTreeNodeContainer::OnPageKey(bool down) {
  const Ref view = GetView();
  CVerticalListContainer* list = CVerticalListContainer::Enclosing(*view);
  if (!list) return true;
  const Ref list_view = list->GetView();
  const Ref content = list->GetContentView();
  const int client_height = list->GetClientView().GetHeight();
  const int start = content->GetTop();
  const int distance =
      down ? std::min(content->GetHeight() + start - client_height, client_height) : std::min(-start, client_height);
  if (distance <= 0) return true;
  Ref<CView> current = view.Get();
  for (int step = 0; step < kMostPageSteps; ++step) {
    if (down ? content->GetTop() <= start - distance : content->GetTop() >= start + distance) break;
    const CTreeNodeContainer* node = Of(*current);
    const Ref<CView> next = node ? (down ? node->NextHeader() : node->PreviousHeader()) : nullptr;
    if (!next) break;
    CApplication::GetInstance().SetFocus(next);
    CUpdateQueue::GetInstance().Flush();
    current = next;
  }
  return true;
}

void CTreeNodeContainer::OnCommand(uint32_t code) {
  const Ref view = GetView();
  switch (code) {
    case command::kApplyOrder:
      if (const Ref<CView> parent = view->GetParent(); parent && parent->GetLayout()) {
        const Ref<CLayoutManager> layout = parent->GetLayout();
        layout->ApplyOrder(*parent);
        view->BubbleCommand(code);
      }
      return;
    case command::kUp: OnKey(KeyAction::Up); return;
    case command::kDown: OnKey(KeyAction::Down); return;
    case command::kRevealFocus:
    case command::kTab: view->BubbleCommand(code); return;
    case command::kCollapseAll:
    case command::kExpandAll:
      // The first node of a list takes the focus, which brings the list back to its top.
      if (CVerticalListContainer* list = CVerticalListContainer::Enclosing(*view)) {
        const Ref<CView> content = list->GetContentView();
        for (const auto& child : content->Children()) {
          if (!child->IsVisible()) continue;
          if (child == view) {
            CApplication::GetInstance().SetFocus(view);
            if (!IsFocused()) RevealHeader();
          }
          break;
        }
      }
      Fold(code == command::kExpandAll);
      return;
    case command::kFocusIn:
      view->SetRememberedFocus(gLastFocusView);
      gLastFocusView = view.Get();
      view->BubbleCommand(code);
      return;
    default: return;
  }
}

#include "toolkit/widgets/drop_down_list.h"

#include "toolkit/containers/scroll_helper.h"
#include "toolkit/containers/vertical_layout.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/host.h"
#include "toolkit/widgets/option_text.h"

namespace {

constexpr int kRowRightInset = 10;
constexpr SkColor kRowTextColor = SK_ColorWHITE;
constexpr SkColor kBorderColor = SK_ColorWHITE;
constexpr SkColor kFillColor = SK_ColorBLACK;

using enum Property;

// The ids that set a colour of the list's own state, and so the rows' where these have none.
constexpr std::pair<Property, SkColor PerState<SkColor>::*> kOwnTextColors[] = {
    {ListTextColor, &PerState<SkColor>::normal},
    {ListFocusedTextColor, &PerState<SkColor>::focused},
    {ListHoverTextColor, &PerState<SkColor>::hover},
};
constexpr std::pair<Property, SkColor PerState<SkColor>::*> kOwnBackgrounds[] = {
    {ListBackground, &PerState<SkColor>::normal},
    {ListFocusedBackground, &PerState<SkColor>::focused},
    {ListHoverBackground, &PerState<SkColor>::hover},
};
constexpr std::pair<Property, SkColor PerState<SkColor>::*> kRowTextColors[] = {
    {RowTextColor, &PerState<SkColor>::normal},
    {RowFocusedTextColor, &PerState<SkColor>::focused},
    {RowHoverTextColor, &PerState<SkColor>::hover},
    {RowHoverFocusedTextColor, &PerState<SkColor>::hover_focused},
};
constexpr std::pair<Property, SkColor PerState<SkColor>::*> kRowBackgrounds[] = {
    {RowBackground, &PerState<SkColor>::normal},
    {RowFocusedBackground, &PerState<SkColor>::focused},
    {RowHoverBackground, &PerState<SkColor>::hover},
    {RowHoverFocusedBackground, &PerState<SkColor>::hover_focused},
};

template <size_t N>
bool ApplyColor(const std::pair<Property, SkColor PerState<SkColor>::*> (&ids)[N], PerState<SkColor>& colors,
                const PropertyRecord& record) {
  for (const auto& [id, state] : ids) {
    if (record.Id() != id) continue;
    colors.*state = record.AsColor();
    return true;
  }
  return false;
}

// The row's colour where the list gives one, else the list's own colour of that state.
PerState<SkColor> Merge(const PerState<SkColor>& row, const PerState<SkColor>& own) {
  const auto pick = [](SkColor preferred, SkColor fallback) { return preferred != 0 ? preferred : fallback; };
  return {.normal = pick(row.normal, own.normal),
          .focused = pick(row.focused, own.focused),
          .disabled = row.disabled,
          .hover = pick(row.hover, own.hover),
          .hover_focused = pick(row.hover_focused, own.hover_focused)};
}

void ActivateRow(CWidget& list, uint32_t index) { static_cast<CDropDownList&>(list).OnRowActivated(index); }

}  // namespace

COptionItem::COptionItem(CView& view, int width) : CLabel(view) {
  view.SetBounds(0, 0, width, 0);
  GetClientView().Options().alignment_x_offset = 0;
  GetClientView().Options().alignment_y_offset = 0;
  CTextControl& text = GetTextControl();
  text.word_wrap = false;
  text.right_inset = kRowRightInset;
  GetTextView().SetForegroundColor(kRowTextColor);
  look.text_colors.normal = kRowTextColor;
  view.Options().cached = false;
  view.Options().pointer_target = true;
  view.Options().focusable = true;
}

void COptionItem::SetActivationTarget(CClickDelegate& target, uint32_t index) {
  activation_target_ = &target;
  row_index_ = index;
}

void COptionItem::Activate() {
  if (const Ref target = activation_target_) target->Invoke(row_index_);
}

void COptionItem::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CLabel::ApplyProperties(properties);
  CView& text = GetTextView();
  text.Options().auto_height = true;
  if (const CView* parent = view->GetParent()) text.SetWidth(parent->GetWidth());
}

void COptionItem::OnClick(const PointerEvent&) { Activate(); }

void COptionItem::OnFocusIn() {
  focused_ = true;
  RefreshVisualState();
}

// As with the focus coming, no container hears of it: the list itself keeps the focus, and a row container around the
// list would otherwise take its highlight away and report that the focus had left the row.
void COptionItem::OnFocusOut() {
  focused_ = false;
  RefreshVisualState();
}

bool CStandaloneOptionItem::OnKey(KeyAction key) {
  if (key == KeyAction::Tab) return false;
  if (key != KeyAction::Enter) return CWidget::OnKey(key);
  const Ref view = GetView();
  Activate();
  return true;
}

// Unlike a row of a list, an item on its own tells its containers of the focus, as any widget does.
void CStandaloneOptionItem::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();  // NOLINT(bugprone-parent-virtual-call)
  RefreshVisualState();
}

void CStandaloneOptionItem::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();  // NOLINT(bugprone-parent-virtual-call)
  RefreshVisualState();
}

CDropDownList::CDropDownList(CView& view)
    : CWidget(view),
      scroller_(&CScrollHelper::Create(GetClientView(), AxisMode::Vertical)),
      activation_(new CClickDelegate(*this, &ActivateRow)) {
  content_ = CView::Create(scroller_->GetView());
  content_->Options().auto_size = true;
  content_->Options().auto_height = true;
  const Ref layout = new CVerticalLayout;
  content_->SetLayout(layout);
  scroller_->AttachContent(*content_);
  OnLeftChanged();
  OnTopChanged();
  view.SetFrameFill(true);
  view.SetFrameBorder(true);
  view.SetShadow(true);
  frame.border_color = kBorderColor;
  frame.fill_color = kFillColor;
}

bool CDropDownList::ApplyColorProperty(const PropertyRecord& record) {
  return ApplyColor(kOwnTextColors, look.text_colors, record) ||
         ApplyColor(kOwnBackgrounds, look.background_colors, record) ||
         ApplyColor(kRowTextColors, row_text_colors, record) ||
         ApplyColor(kRowBackgrounds, row_background_colors, record);
}

void CDropDownList::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (ApplyColorProperty(record)) continue;
    if (record.Id() == ListReportsOutsideRelease) report_outside_release = record.AsFlag();
    if (record.Id() == ListContentAutoHeight) {
      content_->Options().auto_height = content_->Options().auto_size = record.AsFlag();
    }
  }
}

void CDropDownList::SetDisplayValue(Value value) {
  const Ref view = GetView();
  const auto* index = std::get_if<uint64_t>(&value);
  const bool chosen = index && edit_kind_ == ValueType::Option;
  if (chosen) selected_ = static_cast<uint16_t>(*index);
  CWidget::SetDisplayValue(std::move(value));
  // Any row may be the choice, not only one of those in sight at first, or '+' would step from a stale row.
  if (chosen) HighlightSelected(IsFocused());
}

void CDropDownList::HighlightSelected(bool show) {
  if (!HasRow(selected_)) return;
  if (HasRow(highlight_)) rows_[highlight_]->OnFocusOut();
  highlight_ = static_cast<int16_t>(selected_);
  if (show) rows_[highlight_]->OnFocusIn();
}

void CDropDownList::SetValue(BoundValue value) {
  const Ref view = GetView();
  CWidget::SetValue(std::move(value));
  const auto* options = std::get_if<OptionList>(&bound_value_);
  if (!options) return;

  const size_t count = CountOfferedOptions(options->texts);
  has_marker_ = count != options->texts.size();
  visible_rows_ = static_cast<int16_t>(std::min<size_t>(count, kMostVisibleRows));
  // Rows past the new end would still answer clicks with indexes that the owner has no option for.
  while (rows_.size() > count) {
    const Ref row = rows_.back();
    rows_.pop_back();
    if (CView* row_view = row->GetView()) content_->RemoveChild(*row_view);
  }
  for (size_t i = rows_.size(); i < count; ++i) rows_.push_back(&AddRow(static_cast<uint32_t>(i)));
  if (!HasRow(highlight_)) {
    highlight_ = static_cast<int16_t>(std::max(LastRow(), 0));
    if (HasRow(highlight_) && IsFocused()) rows_[highlight_]->OnFocusIn();
  }
  if (!HasRow(selected_)) selected_ = static_cast<uint16_t>(std::max(LastRow(), 0));

  int visible_height = 0;
  for (size_t i = 0; i < count; ++i) {
    COptionItem& row = *rows_[i];
    row.SetEditKind(ValueType::Text);
    CView& text = row.GetTextView();
    text.Options().auto_height = true;
    text.SetWidth(content_->GetWidth() - kTextLeft);
    ShowOption(row, options->texts[i]);
    if (static_cast<int>(i) < visible_rows_) visible_height += text.GetHeight();
    text.SetLeft(kTextLeft);
  }
  // A list of a fixed height keeps it, however often its options change; one that fits its rows takes those in sight
  // and its border.
  if (content_->Options().auto_height && visible_height > 0) view->SetHeight(visible_height + kRowsBorder);
}

COptionItem& CDropDownList::AddRow(uint32_t index) {
  auto& row = AddControl<COptionItem>(*content_, content_->GetWidth());
  row.GetTextView().Options().auto_height = true;
  row.GetTextView().SetWidth(content_->GetWidth() - kTextLeft);
  ResetRowColors(row);
  if (look.text_colors.disabled != 0) row.look.text_colors.disabled = look.text_colors.disabled;
  if (look.font_size != 0) {
    row.look.font_size = look.font_size;
    row.GetTextControl().font_size = static_cast<int>(look.font_size);
    row.GetTextView().Invalidate();
  }
  if (look.font_name) row.GetTextControl().font_id = look.font_name;
  row.SetActivationTarget(*activation_, index);
  return row;
}

void CDropDownList::ResetRowColors(COptionItem& row) const {
  const SkColor disabled = row.look.text_colors.disabled;
  row.look.text_colors = Merge(row_text_colors, look.text_colors);
  row.look.text_colors.disabled = disabled;
  row.look.background_colors = Merge(row_background_colors, look.background_colors);
}

void CDropDownList::ShowOption(COptionItem& row, std::u16string_view text) {
  // A row that showed a coloured option before must not keep its colours.
  ResetRowColors(row);
  if (const auto colored = ParseColoredOption(text)) {
    row.SetDisplayValue(std::u16string(colored->name));
    row.look.text_colors.normal = colored->text_color;
    row.look.background_colors.normal = colored->background_color;
  } else {
    row.SetDisplayValue(std::u16string(text));
  }
  row.RefreshVisualState();
}

int CDropDownList::RevealMargin() const { return static_cast<int>(frame.shadow_size * gVerticalScale); }

bool CDropDownList::IsAbove(const COptionItem& row) const {
  return row.GetTextView().GetAbsoluteY() < GetClientView().GetAbsoluteY() + RevealMargin();
}

bool CDropDownList::IsBelow(const COptionItem& row) const {
  const CView& text = row.GetTextView();
  const CView& client = GetClientView();
  return text.GetAbsoluteY() + text.GetHeight() > client.GetAbsoluteY() + client.GetHeight() - RevealMargin();
}

void CDropDownList::MoveHighlight(int row, std::optional<Edge> reveal) {
  if (!HasRow(row)) return;
  if (HasRow(highlight_)) rows_[highlight_]->OnFocusOut();
  highlight_ = static_cast<int16_t>(row);
  COptionItem& shown = *rows_[highlight_];
  shown.OnFocusIn();
  if (!reveal) return;
  const bool outside = *reveal == Edge::Leading ? IsAbove(shown) : IsBelow(shown);
  if (outside) {
    AnimateIntoAlignment(*content_, shown.GetTextView(), GetClientView(), RevealMargin(), ScrollAxis::Vertical,
                         *reveal);
  }
}

void CDropDownList::RevealHighlight() {
  if (!HasRow(highlight_)) return;
  const COptionItem& shown = *rows_[highlight_];
  if (IsAbove(shown)) MoveIntoAlignment(*content_, shown.GetTextView(), GetClientView(), RevealMargin(), Edge::Leading);
  if (IsBelow(shown))
    MoveIntoAlignment(*content_, shown.GetTextView(), GetClientView(), RevealMargin(), Edge::Trailing);
}

void CDropDownList::OnRowActivated(uint32_t index) {
  if (!HasCallback() || !GetView()->Options().focusable) return;
  const Ref view = GetView();
  // A modal option dialog takes the choice itself, and its loop ends instead of the owner hearing of it.
  if (TakeOptionChoice(static_cast<uint16_t>(index))) return CApplication::GetInstance().ExitModalLoop();
  SendEvent(WidgetEventType::Activated, NumberValue(index));
}

void CDropDownList::Step(int direction) {
  if (rows_.empty()) return;
  const Ref view = GetView();
  const int count = static_cast<int>(rows_.size());
  MoveHighlight((highlight_ + direction + count) % count, std::nullopt);
  selected_ = static_cast<uint16_t>(highlight_);
  // The row reports only from a list that can take the focus, which a closed combo box's is not.
  bool& focusable = view->Options().focusable;
  const bool was_focusable = std::exchange(focusable, true);
  const Ref row = rows_[highlight_];
  row->Activate();
  view->Options().focusable = was_focusable;
}

void CDropDownList::PageUp() {
  if (has_marker_ || highlight_ <= 0) return;
  for (int row = highlight_; row >= 0; --row) {
    if (!IsAbove(*rows_[row])) continue;
    MoveHighlight(std::max(row - visible_rows_ + 1, 0), Edge::Leading);
    return;
  }
}

void CDropDownList::PageDown() {
  if (has_marker_) return;
  for (int row = std::max<int>(highlight_, 0); row < static_cast<int>(rows_.size()); ++row) {
    if (!IsBelow(*rows_[row])) continue;
    MoveHighlight(std::min(row + visible_rows_ - 1, LastRow()), Edge::Trailing);
    return;
  }
}

bool CDropDownList::OnKey(KeyAction key) {
  const Ref view = GetView();
  switch (key) {
    case KeyAction::Up:
      if (highlight_ > 0) MoveHighlight(highlight_ - 1, Edge::Leading);
      return true;
    case KeyAction::Down:
      if (HasRow(highlight_) && highlight_ < LastRow()) MoveHighlight(highlight_ + 1, Edge::Trailing);
      return true;
    case KeyAction::PageUp: PageUp(); return true;
    case KeyAction::PageDown: PageDown(); return true;
    case KeyAction::Tab: return CWidget::OnKey(key);
    case KeyAction::Enter:
      if (HasRow(highlight_)) {
        const Ref row = rows_[highlight_];
        row->Activate();
      }
      return true;
    case KeyAction::Plus: Step(1); return true;
    case KeyAction::Minus: Step(-1); return true;
    case KeyAction::Escape:
      if (HasCallback() && view->Options().focusable) SendEvent(WidgetEventType::Cancelled);
      MoveHighlight(selected_, std::nullopt);
      return true;
    case KeyAction::Home: MoveHighlight(0, Edge::Leading); return true;
    case KeyAction::End: MoveHighlight(LastRow(), Edge::Trailing); return true;
    default: return false;
  }
}

void CDropDownList::OnPointerUpOutside(const PointerEvent&) {
  if (!report_outside_release || !HasCallback() || !GetView()->Options().focusable) return;
  const Ref view = GetView();
  SendEvent(WidgetEventType::Cancelled);
}

void CDropDownList::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  if (HasRow(highlight_)) rows_[highlight_]->OnFocusIn();
}

void CDropDownList::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  if (HasRow(highlight_)) rows_[highlight_]->OnFocusOut();
}

// The rows' window lies inside the frame's border on every side, so that no row covers it.
void CDropDownList::OnLeftChanged() {
  scroller_->GetView()->SetLeft(GetClientView().GetLeft() + frame.shadow_size);
  content_->SetLeft(0);
}

void CDropDownList::OnTopChanged() {
  content_->SetTop(GetClientView().GetTop());
  scroller_->GetView()->SetTop(GetClientView().GetTop() + frame.shadow_size);
}

void CDropDownList::OnWidthChanged() {
  CWidget::OnWidthChanged();
  const int width = std::max(GetClientView().GetWidth() - 2 * frame.shadow_size, 0);
  scroller_->GetView()->SetWidth(width);
  if (!content_->Options().auto_width) content_->SetWidth(width);
  // Rows made before the list had its width must not stay narrower than it.
  for (const Ref<COptionItem>& row : rows_) {
    if (CView* row_view = row->GetView()) row_view->SetWidth(width);
    row->GetTextView().SetWidth(width - kTextLeft);
  }
}

void CDropDownList::OnHeightChanged() {
  CWidget::OnHeightChanged();
  const int height = GetClientView().GetHeight();
  if (!content_->Options().auto_height) content_->SetHeight(height);
  // A list that is closed has no height, and its rows' window must not have less.
  scroller_->GetView()->SetHeight(std::max(height - 2 * frame.shadow_size, 0));
}

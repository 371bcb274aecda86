#include "toolkit/widgets/combo_box.h"

#include "toolkit/containers/page_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"

namespace {

constexpr SkColor kBorderColor = SK_ColorWHITE;
constexpr SkColor kTextColor = 0xff404040;
constexpr int kTextWidth = 300;
constexpr float kListGap = 2;  // Between the box and its list, in pixels of a 768-line screen.

// Margins and arrow beside the text: the text has three margins on each side of
// it, the arrow three on its right.
constexpr int kTextMargins = 6;
constexpr int kArrowMargins = 3;

Alignment AlignmentOf(uint8_t number) {
  switch (number) {
    case 0: return Alignment::Start;
    case 2: return Alignment::End;
    default: return Alignment::Center;
  }
}

// Up from `view`, itself included: the `n`th view that a control listens to, or
// the last of them where there are fewer.
CView* ListeningAncestor(CView* view, int n) {
  CView* found = nullptr;
  for (; view && n > 0; view = view->GetParent()) {
    if (!view->GetListener()) continue;
    found = view;
    --n;
  }
  return found;
}

}  // namespace

CComboBox::CComboBox(CView& view)
    : CTextWidget(view), arrow_(&AddControl<CButton>(GetClientView())), list_(&AddControl<CDropDownList>(view)) {
  GetClientView().SetClipChildren(false);
  frame.border_color = kBorderColor;

  CTextControl& text = GetTextControl();
  text.vertical_align = TextVerticalAlign::Lowered;
  text.multi_line = false;
  CView& text_view = GetTextView();
  text_view.Options().auto_height = true;
  text_view.SetWidth(kTextWidth);
  text_view.SetForegroundColor(kTextColor);
  // The text's view is as high as the text, so it is the view that is centred
  // in the box.
  text_view.SetVerticalAlignment(Alignment::Center);

  CButton& arrow = *arrow_;
  arrow.SetUserData(reinterpret_cast<uintptr_t>(this));
  arrow.SetCallback(&CComboBox::OnArrowEvent);
  const int arrow_size = static_cast<int>(kDefaultArrowSize * gVerticalScale);
  arrow.GetView()->SetBounds(0, 0, arrow_size, arrow_size);
  arrow.SetNormalImage(kDefaultImagePackageGuid, image::kComboArrow);
  arrow.SetFocusedImage(kDefaultImagePackageGuid, image::kComboArrowFocused);
  arrow.SetHoverImage(kDefaultImagePackageGuid, image::kComboArrowHover);
  arrow.look.images.disabled = {kDefaultImagePackageGuid, image::kComboArrowDisabled};
  arrow.ApplyProperties({});  // Notes the disabled picture.
  arrow.RefreshVisualState();

  CDropDownList& list = *list_;
  list.SetUserData(reinterpret_cast<uintptr_t>(this));
  list.SetCallback(&CComboBox::OnListEvent);
  CView& list_view = *list.GetView();
  list_view.SendToBack();
  list_view.SetVisible(false);
  list_view.Options().focusable = false;
  list_view.Options().pointer_target = false;
  list_view.SetHeight(0);

  saved_text_colors_ = look.text_colors;
  saved_fill_colors_ = look.fill_colors;
  view.SetFrameFill(true);
  view.SetFrameBorder(true);
  view.SetShadow(true);
}

CComboBox::~CComboBox() {
  // A box that goes with its page while its list is open must not hold the page's refreshes for good.
  if (open_) gPageAnimationIdle = true;
}

int CComboBox::ListGap() const { return static_cast<int>(kListGap * gVerticalScale); }

void CComboBox::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) ApplyOwnProperty(record);

  ApplyFont();
  if (look.background_colors.normal != 0) GetTextView().SetBackgroundColor(look.background_colors.normal);
  PlaceParts();
  CView& list = *list_->GetView();
  list.SetLeft(0);
  list.SetTop(view->GetHeight() + ListGap());
  list.SetWidth(view->GetWidth());
  const auto* options = std::get_if<OptionList>(&bound_value_);
  const size_t rows =
      options ? std::min<size_t>(CountOfferedOptions(options->texts), CDropDownList::kMostVisibleRows) : 0;
  list.SetHeight(static_cast<int>(rows) * GetTextView().GetHeight());

  saved_text_colors_ = look.text_colors;
  saved_fill_colors_ = look.fill_colors;
}

void CComboBox::ApplyOwnProperty(const PropertyRecord& record) {
  using enum Property;
  if (list_->ApplyColorProperty(record)) return;
  CButton& arrow = *arrow_;
  // clang-format off
  switch (record.Id()) {
    case Font: list_->SetFontName(record.AsGuid()); break;
    case FontSize: list_->look.font_size = record.AsUnsigned(); break;
    case kEditorVerticalAlignment:
      GetTextControl().vertical_align = VerticalAlignOf(record.AsByte());
      GetTextView().SetVerticalAlignment(AlignmentOf(record.AsByte()));
      break;
    case ImageName: arrow.SetNormalImage(record.AsGuid(), 0); break;
    case DisabledTextColor: list_->look.text_colors.disabled = record.AsColor(); break;
    case FocusedImageName: arrow.SetFocusedImage(record.AsGuid(), 0); break;
    case HoverImageName: arrow.SetHoverImage(record.AsGuid(), 0); break;
    case TextLeft: GetTextView().SetLeft(record.AsInt()); break;
    case TextRightInset: GetTextControl().right_inset = record.AsInt(); break;
    case Focusable:
      if (record.AsFlag()) arrow.GetView()->Options().focusable = list_->GetView()->Options().focusable = true;
      break;
    case ComboOpensUpwards: opens_upwards = record.AsFlag(); break;
    case ComboArrowHeight: arrow.GetView()->SetHeight(record.AsInt()); break;
    case ComboArrowWidth: arrow.GetView()->SetWidth(record.AsInt()); break;
    default: break;
  }
  // clang-format on
}

void CComboBox::PlaceParts() {
  const CView& view = *GetView();
  const int width = view.GetWidth();
  const int margin_x = view.Options().alignment_x_offset;
  const int margin_y = view.Options().alignment_y_offset;
  CView& arrow = *arrow_->GetView();
  GetTextView().SetWidth(width - kTextMargins * margin_x - arrow.GetWidth());
  arrow.SetLeft(width - kArrowMargins * margin_x - arrow.GetWidth());
  arrow.SetTop((view.GetHeight() - arrow.GetHeight()) / 2 - margin_y);
}

void CComboBox::SetEditKind(ValueType kind) {
  CWidget::SetEditKind(kind);
  list_->SetEditKind(kind);
}

void CComboBox::SetValueKind(ValueStyle kind) {
  CWidget::SetValueKind(kind);
  list_->SetValueKind(kind);
}

void CComboBox::SetValue(BoundValue value) {
  const Ref view = GetView();
  CWidget::SetValue(value);
  list_->SetValue(std::move(value));
}

void CComboBox::SetDisplayValue(Value value) {
  const Ref view = GetView();
  CWidget::SetDisplayValue(value);
  list_->SetDisplayValue(std::move(value));

  const auto* number = std::get_if<uint64_t>(&display_value_);
  const bool is_option = edit_kind_ == ValueType::Option;
  const size_t index = number && is_option ? static_cast<uint16_t>(*number) : 0;
  const auto* options = std::get_if<OptionList>(&bound_value_);
  // A value that names no option shows nothing, rather than the option before.
  face_text_.clear();
  if (options && index < options->texts.size()) {
    const std::u16string& option = options->texts[index];
    face_text_ = options->face_text.value_or(option);
    const bool three = is_option && options->texts.size() == 3;
    const auto marker = three ? ParseOptionMarker(options->texts[2]) : std::nullopt;
    if (marker && marker->mode == MarkerMode::FaceText) {
      ShowMarker(*marker);
    } else {
      if (three || marker_mode_) LeaveMarkerMode();
      // A plain option after a coloured one shows in the page's colours again.
      RestoreColors();
      if (const auto colored = ParseColoredOption(option)) ShowColoredOption(*colored);
    }
  }
  GetTextControl().SetText(face_text_);
  RefreshVisualState();
}

void CComboBox::ShowMarker(const OptionMarker& marker) {
  marker_mode_ = true;
  face_text_ = marker.face_text;
  RestoreColors();
  look.text_colors.normal = look.text_colors.hover = look.text_colors.focused = marker.color;
  CView& view = *GetView();
  view.SetShadow(false);
  view.SetFrameBorder(false);
  view.Invalidate();
  arrow_->GetView()->SetVisible(false);
}

void CComboBox::LeaveMarkerMode() {
  marker_mode_ = false;
  RestoreColors();
  CView& view = *GetView();
  view.SetShadow(true);
  view.SetFrameBorder(true);
  arrow_->GetView()->SetVisible(true);
}

void CComboBox::RestoreColors() {
  look.text_colors = saved_text_colors_;
  look.fill_colors = saved_fill_colors_;
}

void CComboBox::ShowColoredOption(const ColoredOption& option) {
  face_text_ = option.name;
  PerState<SkColor>& text = look.text_colors;
  text.normal = text.focused = text.hover = text.hover_focused = option.text_color;
  PerState<SkColor>& fill = look.fill_colors;
  fill.normal = fill.focused = fill.hover_focused = option.background_color;
}

void CComboBox::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  CView& list = *list_->GetView();
  CView& arrow = *arrow_->GetView();
  if (state == WidgetState::Hidden) {
    // An open list would vanish with the box, and hold the page's refreshes for
    // as long as it stayed open.
    if (open_) CloseList();
    for (CView* part : {view.Get(), &GetTextView(), &arrow, &list}) part->SetVisible(false);
    list.SendToBack();
    list.Options().focusable = false;
    return;
  }
  for (CView* part : {view.Get(), &GetTextView(), &arrow}) part->SetVisible(true);
  list.BringToFront();
  list.Options().focusable = true;
  RefreshVisualState();
  view->SetShadow(!marker_mode_);
  view->SetFrameBorder(!marker_mode_);
  arrow_->SetState(marker_mode_ ? WidgetState::Hidden : state);
  view->Invalidate();
}

void CComboBox::RefreshVisualState() {
  const PerState<SkColor>& text = look.text_colors;
  const PerState<SkColor>& border = look.border_colors;
  const PerState<SkColor>& fill = look.fill_colors;
  SkColor text_color = text.normal;
  SkColor border_color = border.normal;
  SkColor fill_color = fill.normal;
  if (GetState() == WidgetState::Disabled && text.disabled != 0) {
    text_color = text.disabled;
    border_color = border.disabled;
    fill_color = fill.disabled;
  } else if (IsHovered() && text.hover != 0) {
    text_color = IsFocused() && text.hover_focused != 0 ? text.hover_focused : text.hover;
    border_color = IsFocused() ? border.hover_focused : border.hover;
    fill_color = IsFocused() ? fill.hover_focused : fill.hover;
  } else if (IsFocused() && text.focused != 0) {
    text_color = text.focused;
    border_color = border.focused;
    fill_color = fill.focused;
  }
  CView& text_view = GetTextView();
  if (text_color != 0 && text_color != text_view.GetForegroundColor()) text_view.SetForegroundColor(text_color);
  bool changed = false;
  if (border_color != 0 && border_color != frame.border_color) changed = (frame.border_color = border_color, true);
  if (fill_color != 0 && fill_color != frame.fill_color) changed = (frame.fill_color = fill_color, true);
  if (changed) GetView()->Invalidate();
  ShowFocusOnArrow();
}

// The arrow never has the focus itself, so our own picture of it follows the box's. A page's picture stays.
void CComboBox::ShowFocusOnArrow() {
  ImageSlot& shown = arrow_->look.images.normal;
  if (shown.package != kDefaultImagePackageGuid) return;
  if (shown.index != image::kComboArrow && shown.index != image::kComboArrowFocused) return;
  const uint16_t wanted = IsFocused() ? image::kComboArrowFocused : image::kComboArrow;
  if (std::exchange(shown.index, wanted) != wanted) arrow_->RefreshVisualState();
}

void CComboBox::OpenList() {
  const Ref view = GetView();
  CDropDownList& list = *list_;
  CView& list_view = *list.GetView();
  list_view.SetLeft(0);
  list_view.SetTop(view->GetHeight() + ListGap());
  list_view.SetVisible(true);
  list_view.BringToFront();
  if (list.look.text_colors.focused != 0) list.HighlightSelected(true);
  list_view.Options().focusable = true;
  list_view.Options().pointer_target = true;

  // Over the box's neighbours, and the box over its own.
  if (CView* page = ListeningAncestor(view->GetParent(), 1)) page->BringToFront();
  if (CView* box = ListeningAncestor(list_view.GetParent(), 1)) box->BringToFront();

  if (const CView* page = ListeningAncestor(view->GetParent(), 2); page && opens_upwards) {
    const int list_bottom = view->GetHeight() + view->GetAbsoluteY() + ListGap() + list_view.GetHeight();
    if (list_bottom > page->GetHeight() + page->GetAbsoluteY()) {
      list_view.SetTop(-list_view.GetHeight() - ListGap());
    }
  }
  // The choice is in sight when the list opens, however far down it is.
  list.RevealHighlight();
  open_ = true;
  gPageAnimationIdle = false;  // The page holds its refreshes meanwhile.
}

void CComboBox::CloseList() {
  const Ref view = GetView();
  open_ = false;
  CView& list = *list_->GetView();
  list.SetVisible(false);
  list.SendToBack();
  list.Options().focusable = false;
  list.Options().pointer_target = false;
  // Opening brought the page to the front of its neighbours; its container puts
  // it back in its place.
  if (const Ref parent = view->GetParent()) {
    if (CLayoutManager* layout = parent->GetLayout()) layout->Arrange(*parent);
    if (const Ref page = ListeningAncestor(parent, 1)) {
      page->SendCommand(command::kApplyOrder);
      page->SendCommand(command::kRepaint);
    }
  }
  gPageAnimationIdle = true;
}

void CComboBox::OnArrowEvent(uintptr_t combo, WIDGET_EVENT& event) {
  if (event.type != WidgetEventType::Activated) return;
  auto& self = *reinterpret_cast<CComboBox*>(combo);
  const Ref view = self.GetView();
  if (self.open_) return self.CloseList();
  CApplication::GetInstance().SetFocus(view);
  self.OpenList();
}

void CComboBox::OnListEvent(uintptr_t combo, WIDGET_EVENT& event) {
  auto& self = *reinterpret_cast<CComboBox*>(combo);
  const Ref view = self.GetView();
  if (event.type == WidgetEventType::Activated) {
    self.CloseList();
    event.data = self.SendEvent(event.type, std::move(event.data));
  } else if (event.type == WidgetEventType::Cancelled && self.open_) {
    self.CloseList();
  }
}

void CComboBox::OnPointerUpOutside(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal || !event.under_pointer) return;
  if (event.under_pointer == arrow_->GetView()) return;
  // A release on a row is the row's: its activation closes the list.
  if (event.under_pointer->GetParent() != list_->GetContentView() && open_) CloseList();
}

void CComboBox::OnClick(const PointerEvent&) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  RefreshVisualState();
  if (open_) {
    CloseList();
  } else {
    OpenList();
  }
}

bool CComboBox::OnKey(KeyAction key) {
  const Ref view = GetView();
  if (open_) {
    if (key != KeyAction::Left && key != KeyAction::Right) return list_->OnKey(key);
    CloseList();
    return true;
  }
  if (key == KeyAction::Enter) {
    OpenList();
    return true;
  }
  if (key == KeyAction::Plus || key == KeyAction::Minus) return list_->OnKey(key);
  return CWidget::OnKey(key);
}

void CComboBox::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CComboBox::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  if (open_) CloseList();
  RefreshVisualState();
}

void CComboBox::OnWidthChanged() {
  CTextWidget::OnWidthChanged();
  PlaceParts();
}

void CComboBox::OnHeightChanged() {
  CTextWidget::OnHeightChanged();
  PlaceParts();
}

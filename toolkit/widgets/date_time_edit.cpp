#include "toolkit/widgets/date_time_edit.h"

#include <SkCanvas.h>

#include <algorithm>

#include "platform/print.h"
#include "resources/string_ids.h"
#include "toolkit/containers/view_watch.h"
#include "toolkit/core/application.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/host.h"

namespace {

using enum Property;

constexpr float kFontSize = 20;
constexpr int kDisplayWidth = 300;
constexpr SkColor kFieldTextColor = 0xff404040;
constexpr SkColor kSelectionColor = 0xff1cecfe;
constexpr SkScalar kSelectionWidth = 2;
constexpr SkScalar kSelectionRadius = 4;
constexpr size_t kFieldTextLimit = 5;  // Characters of a field's text.

// The popup's buttons as designed; the step buttons are as wide as the fields, so that each stands above or below its
// field.
constexpr int kStepButtonHeight = 24;
constexpr int kActionButtonWidth = 90;
constexpr int kActionButtonHeight = 32;
constexpr int kLabelPadding = 12;  // On either side of the label of Set and Cancel.
constexpr int kFieldWidth = 70;    // Until the page gives its own.
constexpr int kFieldHeight = 40;

// The closed editor's own places for what the button and the label use otherwise.
constexpr Property kDisplayVerticalAlignment = TextAlignment;
constexpr Property kDisplayLeft = TextLeft;

constexpr int kYearFirst = 1990;
constexpr int kYearLast = 2100;

TextVerticalAlign VerticalAlignOf(uint8_t number) {
  switch (number) {
    case 0: return TextVerticalAlign::Top;
    case 2: return TextVerticalAlign::Bottom;
    default: return TextVerticalAlign::Lowered;
  }
}

// Wraps past either end.
int StepWithin(int value, int direction, int first, int last) {
  if (direction > 0) return value >= last ? first : value + 1;
  return value <= first ? last : value - 1;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int LastDayOf(int month, int year) {
  switch (month) {
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

// Which buttons a picture is for, and in which state they show it.
enum class ButtonGroup { Up, Down, Set, Cancel };
enum class ImageState { Normal, Hover, Focused };

struct ImageProperties {
  ButtonGroup group;
  ImageState state;
  Property name;
  Property package;
  Property index;
  UINT16 artwork;  // Ours, until the page gives another.
};

constexpr ImageProperties kImageProperties[] = {
    {ButtonGroup::Up, ImageState::Normal, DateTimeUpImageName, DateTimeUpImagePackage, DateTimeUpImageIndex,
     image::kDateStepUp},
    {ButtonGroup::Up, ImageState::Hover, DateTimeUpHoverImageName, DateTimeUpHoverImagePackage,
     DateTimeUpHoverImageIndex, image::kDateStepUpHover},
    {ButtonGroup::Up, ImageState::Focused, DateTimeUpFocusedImageName, DateTimeUpFocusedImagePackage,
     DateTimeUpFocusedImageIndex, image::kDateStepUpFocused},
    {ButtonGroup::Down, ImageState::Normal, DateTimeDownImageName, DateTimeDownImagePackage, DateTimeDownImageIndex,
     image::kDateStepDown},
    {ButtonGroup::Down, ImageState::Hover, DateTimeDownHoverImageName, DateTimeDownHoverImagePackage,
     DateTimeDownHoverImageIndex, image::kDateStepDownHover},
    {ButtonGroup::Down, ImageState::Focused, DateTimeDownFocusedImageName, DateTimeDownFocusedImagePackage,
     DateTimeDownFocusedImageIndex, image::kDateStepDownFocused},
    {ButtonGroup::Set, ImageState::Normal, DateTimeSetImageName, DateTimeSetImagePackage, DateTimeSetImageIndex,
     image::kDateAction},
    {ButtonGroup::Set, ImageState::Hover, DateTimeSetHoverImageName, DateTimeSetHoverImagePackage,
     DateTimeSetHoverImageIndex, image::kDateActionHover},
    {ButtonGroup::Set, ImageState::Focused, DateTimeSetFocusedImageName, DateTimeSetFocusedImagePackage,
     DateTimeSetFocusedImageIndex, image::kDateActionFocused},
    {ButtonGroup::Cancel, ImageState::Normal, DateTimeCancelImageName, DateTimeCancelImagePackage,
     DateTimeCancelImageIndex, image::kDateAction},
    {ButtonGroup::Cancel, ImageState::Hover, DateTimeCancelHoverImageName, DateTimeCancelHoverImagePackage,
     DateTimeCancelHoverImageIndex, image::kDateActionHover},
    {ButtonGroup::Cancel, ImageState::Focused, DateTimeCancelFocusedImageName, DateTimeCancelFocusedImagePackage,
     DateTimeCancelFocusedImageIndex, image::kDateActionFocused},
};

// A by-package picture is used once both its package and its index have come.
constexpr uint8_t kPackageGiven = 1;
constexpr uint8_t kIndexGiven = 2;

void SetImage(CButton& button, ImageState state, const EFI_GUID& guid, uint16_t index) {
  switch (state) {
    case ImageState::Normal: button.SetNormalImage(guid, index); break;
    case ImageState::Hover: button.SetHoverImage(guid, index); break;
    case ImageState::Focused: button.SetFocusedImage(guid, index); break;
  }
}

int Scaled(int pixels, float scale) { return static_cast<int>(static_cast<float>(pixels) * scale); }

void SetForeground(CView& view, SkColor color) {
  if (color != 0 && view.GetForegroundColor() != color) view.SetForegroundColor(color);
}

}  // namespace

// A number field, framed while it is the chosen one. The focus may reach it by other keys than the editor's arrows, as
// a page's Tab, and it becomes the chosen one then too, so that the frame always marks the field that the arrows step.
class CDateTimeEdit::FieldControl final : public CTextControl {
 public:
  FieldControl(CView& view, CDateTimeEdit& editor, size_t index)
      : CTextControl(view), editor_(&editor), index_(index) {}

  void OnFocusIn() override {
    CTextControl::OnFocusIn();
    const Ref editor = editor_.Get();
    if (editor && !chosen_ && editor->popup_open_) editor->Choose(index_);
  }

  void SetChosen(bool chosen) {
    if (std::exchange(chosen_, chosen) != chosen) GetView()->Invalidate();
  }

  void Draw(SkCanvas& canvas) override {
    if (chosen_) {
      const CView& view = *GetView();
      SkPaint paint;
      paint.setAntiAlias(true);
      paint.setStyle(SkPaint::kStroke_Style);
      paint.setStrokeWidth(kSelectionWidth);
      paint.setColor(kSelectionColor);
      const SkRect frame = SkRect::MakeIWH(view.GetWidth(), view.GetHeight()).makeInset(1, 1);
      canvas.drawRoundRect(frame, kSelectionRadius, kSelectionRadius, paint);
    }
    CTextControl::Draw(canvas);
  }

 private:
  Weak<CDateTimeEdit> editor_;
  size_t index_;
  bool chosen_ = false;
};

CDateTimeEdit::CDateTimeEdit(CView& view, SkColor display_color, const FieldRules& rules)
    : CWidget(view), rules_(rules), display_(&AddControl<CTextControl>(GetClientView())) {
  const int font_size = static_cast<int>(kFontSize * gVerticalScale);
  display_->font_size = font_size;
  display_->vertical_align = TextVerticalAlign::Lowered;
  display_->multi_line = display_->word_wrap = false;
  CView& display = *display_->GetView();
  display.Options().auto_height = true;
  display.SetWidth(kDisplayWidth);
  display.SetForegroundColor(display_color);
  display.SetVisible(true);

  popup_view_ = CView::Create(&GetClientView());
  popup_layout_ = new CRowLayout;
  popup_view_->SetLayout(popup_layout_);
  popup_view_->SetVisible(false);

  // The order of the children is the order of the layout: + + +, the fields, - - -, Set, Cancel.
  up_buttons_ = {&AddButton(OnStepButton<0, 1>), &AddButton(OnStepButton<1, 1>), &AddButton(OnStepButton<2, 1>)};
  for (size_t i = 0; i < kFieldCount; ++i) {
    fields_[i] = &AddControl<FieldControl>(*popup_view_, *this, i);
    fields_[i]->font_size = font_size;
    fields_[i]->vertical_align = TextVerticalAlign::Lowered;
    fields_[i]->horizontal_align = TextHorizontalAlign::Center;
    fields_[i]->multi_line = fields_[i]->word_wrap = false;
    field_views_[i] = fields_[i]->GetView();
    field_views_[i]->SetForegroundColor(kFieldTextColor);
  }
  down_buttons_ = {&AddButton(OnStepButton<0, -1>), &AddButton(OnStepButton<1, -1>), &AddButton(OnStepButton<2, -1>)};
  set_button_ = &AddButton(OnSetButton);
  cancel_button_ = &AddButton(OnCancelButton);
  ForEachPopupButton([](CButton& button) { button.SetState(WidgetState::Hidden); });

  for (size_t slot = 0; slot < images_.size(); ++slot) {
    images_[slot].index = kImageProperties[slot].artwork;
    ShowImage(slot, images_[slot].package, images_[slot].index);
  }
  field_width_ = Scaled(kFieldWidth, gHorizontalScale);
  field_height_ = Scaled(kFieldHeight, gVerticalScale);
  SizeButtons();
}

const std::u16string& CDateTimeEdit::GetFieldText(size_t field) const { return fields_[field]->GetText(); }

CButton& CDateTimeEdit::AddButton(WIDGET_EVENT_CALLBACK callback) {
  auto& button = AddControl<CButton>(*popup_view_);
  button.SetUserData(reinterpret_cast<uintptr_t>(this));
  button.SetCallback(callback);
  button.GetView()->Options().pointer_target = true;
  return button;
}

template <typename Each>
void CDateTimeEdit::ForEachPopupButton(Each each) const {
  for (CButton* button : up_buttons_) each(*button);
  for (CButton* button : down_buttons_) each(*button);
  each(*set_button_);
  each(*cancel_button_);
}

// The buttons hear of nothing but their clicks.
template <size_t kField, int kDirection>
void CDateTimeEdit::OnStepButton(uintptr_t editor, WIDGET_EVENT& event) {
  if (event.type == WidgetEventType::Activated) reinterpret_cast<CDateTimeEdit*>(editor)->Step(kField, kDirection);
}

void CDateTimeEdit::OnSetButton(uintptr_t editor, WIDGET_EVENT& event) {
  if (event.type == WidgetEventType::Activated) reinterpret_cast<CDateTimeEdit*>(editor)->Commit();
}

void CDateTimeEdit::OnCancelButton(uintptr_t editor, WIDGET_EVENT& event) {
  if (event.type == WidgetEventType::Activated) reinterpret_cast<CDateTimeEdit*>(editor)->Cancel();
}

void CDateTimeEdit::SizeButtons() {
  const int step_height = Scaled(kStepButtonHeight, gVerticalScale);
  for (CButton* button : up_buttons_) button->GetView()->SetBounds(0, 0, field_width_, step_height);
  for (CButton* button : down_buttons_) button->GetView()->SetBounds(0, 0, field_width_, step_height);
  for (CButton* button : {set_button_, cancel_button_}) {
    button->GetView()->SetBounds(0, 0, Scaled(kActionButtonWidth, gHorizontalScale),
                                 Scaled(kActionButtonHeight, gVerticalScale));
  }
  for (CView* field : field_views_) {
    field->SetWidth(field_width_);
    field->SetHeight(field_height_);
  }
  popup_layout_->Arrange(*popup_view_);
}

void CDateTimeEdit::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) ApplyOwnProperty(record);

  if (look.font_name) display_->font_id = look.font_name;
  if (look.font_size != 0) display_->font_size = static_cast<int>(look.font_size);
  if (const SkColor background = look.background_colors.normal; background != 0) {
    display_->GetView()->SetBackgroundColor(background);
    for (CView* field : field_views_) field->SetBackgroundColor(background);
  }
  display_->GetView()->SetWidth(view->GetWidth());
  SizeButtons();

  CRowLayout& layout = *popup_layout_;
  const auto word = [this](Property id) {
    return static_cast<int>(layout_words[static_cast<size_t>(id) - static_cast<size_t>(LayoutWord1)]);
  };
  layout.margin_x = Scaled(word(LayoutWord2), gHorizontalScale);
  layout.margin_y = Scaled(word(LayoutWord3), gVerticalScale);
  layout.spacing_x = Scaled(word(LayoutWord4), gHorizontalScale);
  layout.spacing_y = Scaled(word(LayoutWord5), gVerticalScale);
  layout.Arrange(*popup_view_);

  if (view->Options().auto_height) {
    popup_view_->Options().auto_height = true;
    // Every new layout of the popup sizes the editor.
    if (!std::exchange(watching_popup_, true)) {
      WatchView(*popup_view_, view_event::kRelaidOut, *this, &CDateTimeEdit::OnHeightChanged);
    }
    OnHeightChanged();
  } else {
    GetClientView().SetHeight(view->GetHeight());
    popup_view_->SetHeight(view->GetHeight());
  }
}

void CDateTimeEdit::ApplyOwnProperty(const PropertyRecord& record) {
  const Property id = record.Id();
  for (CButton* button : {set_button_, cancel_button_}) {
    WidgetLook& button_look = button->look;
    CTextControl& label = button->GetLabelText();
    // clang-format off
    switch (id) {
      case TextColor:
        button_look.text_colors.normal = record.AsColor();
        label.GetView()->SetForegroundColor(record.AsColor());
        break;
      case Background: button_look.background_colors.normal = record.AsColor(); break;
      case FocusedTextColor: button_look.text_colors.focused = record.AsColor(); break;
      case DisabledTextColor: button_look.text_colors.disabled = record.AsColor(); break;
      case HoverTextColor: button_look.text_colors.hover = record.AsColor(); break;
      case Font:
        button_look.font_name = record.AsGuid();
        label.font_id = record.AsGuid();
        break;
      case FontSize:
        button_look.font_size = record.AsUnsigned();
        if (record.AsUnsigned() != 0) label.font_size = record.AsInt();
        break;
      default: break;
    }
    // clang-format on
  }
  CView& display = *display_->GetView();
  switch (id) {
    case kDisplayVerticalAlignment:
      display_->vertical_align = VerticalAlignOf(record.AsByte());
      display_aligned_ = true;
      PlaceDisplay();
      display.Invalidate();
      break;
    case kDisplayLeft: display.SetLeft(record.AsInt()); break;
    case TextRightInset: display_->right_inset = record.AsInt(); break;
    case DateTimeFieldWidth: field_width_ = record.AsInt(); break;
    case DateTimeFieldHeight: field_height_ = record.AsInt(); break;
    default: break;
  }
  for (size_t slot = 0; slot < images_.size(); ++slot) {
    const ImageProperties& image = kImageProperties[slot];
    if (id == image.name) {
      ShowImage(slot, record.AsGuid(), 0);
    } else if (id == image.package || id == image.index) {
      // The other half of the pair may still be the one given before.
      if (id == image.package) {
        images_[slot].package = record.AsGuid();
        image_parts_[slot] |= kPackageGiven;
      } else {
        images_[slot].index = record.AsIndex();
        image_parts_[slot] |= kIndexGiven;
      }
      if (image_parts_[slot] == (kPackageGiven | kIndexGiven))
        ShowImage(slot, images_[slot].package, images_[slot].index);
    }
  }
}

void CDateTimeEdit::ShowImage(size_t slot, const EFI_GUID& guid, uint16_t index) {
  const ImageProperties& image = kImageProperties[slot];
  const auto set = [&](CButton* button) { SetImage(*button, image.state, guid, index); };
  switch (image.group) {
    case ButtonGroup::Up: std::for_each(up_buttons_.begin(), up_buttons_.end(), set); break;
    case ButtonGroup::Down: std::for_each(down_buttons_.begin(), down_buttons_.end(), set); break;
    case ButtonGroup::Set: set(set_button_); break;
    case ButtonGroup::Cancel: set(cancel_button_); break;
  }
}

void CDateTimeEdit::SetDisplayValue(Value value) {
  const Ref view = GetView();
  CWidget::SetDisplayValue(std::move(value));
  CView& display = *display_->GetView();
  display_text_.clear();
  if (std::holds_alternative<EFI_TIME>(display_value_)) {
    display_text_ = FormatValueText(display_value_, edit_kind_, DisplayFormat::SignedDecimal).value_or(u"");
  }
  // Without a value the editor shows nothing, rather than the value before.
  display_->SetText(display_text_);
  if (display.Options().auto_height) {
    const int fitted = display_text_.empty() ? 0 : display.GetHeight() + 2 * frame.inset_y;
    if (!display_aligned_ || fitted == 0 || view->GetHeight() < fitted) view->SetHeight(fitted);
  }
  if (display.Options().auto_width) {
    view->SetWidth(display_text_.empty() ? 0 : display.GetWidth() + 2 * frame.inset_x);
  }
  PlaceDisplay();
}

void CDateTimeEdit::PlaceDisplay() {
  if (!display_aligned_ || popup_open_) return;
  CView& display = *display_->GetView();
  const int room = std::max(GetClientView().GetHeight() - display.GetHeight(), 0);
  int top = room / 2;
  if (display_->vertical_align == TextVerticalAlign::Top) top = 0;
  if (display_->vertical_align == TextVerticalAlign::Bottom) top = room;
  display.SetTop(top);
}

void CDateTimeEdit::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshVisualState();
}

void CDateTimeEdit::RefreshVisualState() {
  if (popup_open_) return;
  const PerState<SkColor>& colors = look.text_colors;
  SkColor color = colors.normal;
  if (GetState() == WidgetState::Disabled && colors.disabled != 0) {
    color = colors.disabled;
  } else if (IsHovered() && colors.hover != 0) {
    color = colors.hover;
  } else if (IsFocused() && colors.focused != 0) {
    color = colors.focused;
  }
  SetForeground(*display_->GetView(), color);
  for (CView* field : field_views_) SetForeground(*field, color);
}

void CDateTimeEdit::OnFocusIn() {
  const Ref view = GetView();
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CDateTimeEdit::OnFocusOut() {
  const Ref view = GetView();
  CWidget::OnFocusOut();
  RefreshVisualState();
}

void CDateTimeEdit::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (!popup_view_ || display_->GetView()->Options().auto_width) return;
  const int width = GetClientView().GetWidth();
  display_->GetView()->SetWidth(width);
  popup_view_->SetWidth(width);
}

void CDateTimeEdit::OnHeightChanged() {
  if (!popup_view_) return CWidget::OnHeightChanged();
  CView& client = GetClientView();
  if (popup_open_ && popup_view_->Options().auto_height) {
    const int content_height = popup_layout_->GetContentHeight();
    if (content_height == popup_height_) return;
    popup_height_ = content_height;
    const int height = std::max(content_height, 0);
    client.SetHeight(height);
    popup_view_->SetHeight(height);
    return;
  }
  const int height = GetView()->GetHeight() - 2 * frame.inset_y;
  client.SetHeight(height);
  CView& display = *display_->GetView();
  if (popup_open_) {
    display.SetHeight(height);
    popup_view_->SetHeight(height);
  } else if (!display.Options().auto_height) {
    display.SetHeight(height);
  }
  PlaceDisplay();
}

bool CDateTimeEdit::OnKey(KeyAction key) {
  const Ref view = GetView();
  if (!popup_open_) {
    if (key == KeyAction::Escape) return false;
    if (key != KeyAction::Enter) return CWidget::OnKey(key);
    // Without a value to edit there is nothing to open.
    if (GetState() != WidgetState::Normal || !std::holds_alternative<EFI_TIME>(display_value_)) return false;
    Open();
    return true;
  }

  const CView* focused = NavigateFocus(FocusStep::Current);
  const ptrdiff_t field = FieldIndexOf(focused);
  const bool on_action = focused && (focused == set_button_->GetView() || focused == cancel_button_->GetView());
  CView* other_action = focused == set_button_->GetView() ? cancel_button_->GetView() : set_button_->GetView();
  switch (key) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down: {
      if (!focused) return false;
      const bool sideways = key == KeyAction::Left || key == KeyAction::Right;
      if (on_action) {
        CApplication::GetInstance().SetFocus(other_action);
      } else if (field >= 0 && sideways) {
        const auto from = static_cast<size_t>(field);
        Select((from + (key == KeyAction::Right ? 1 : kFieldCount - 1)) % kFieldCount);
      } else if (field >= 0) {
        Step(static_cast<size_t>(field), key == KeyAction::Up ? 1 : -1);
      }
      return true;
    }
    case KeyAction::Enter: Commit(); return true;
    case KeyAction::Escape:
      Close();
      SendEvent(WidgetEventType::TickOrPopupState, NumberValue(popup_state::kClosed));
      return true;
    default: return false;
  }
}

void CDateTimeEdit::OnPointerUpOutside(const PointerEvent& event) {
  if (!popup_open_ || GetState() != WidgetState::Normal) return;
  if (event.under_pointer == GetView() || IsInPopup(event.under_pointer)) return;
  const Ref view = GetView();
  Close();
  SendEvent(WidgetEventType::TickOrPopupState, NumberValue(popup_state::kClosed));
}

bool CDateTimeEdit::IsInPopup(const CView* view) const {
  for (; view; view = view->GetParent()) {
    if (view == popup_view_) return true;
  }
  return false;
}

ptrdiff_t CDateTimeEdit::FieldIndexOf(const CView* view) const {
  const auto found = std::find(field_views_.begin(), field_views_.end(), view);
  return view && found != field_views_.end() ? found - field_views_.begin() : -1;
}

void CDateTimeEdit::Open() {
  const Ref view = GetView();
  RefreshVisualState();
  popup_open_ = true;
  SendEvent(WidgetEventType::TickOrPopupState, NumberValue(popup_state::kOpened));
  // The owner may have taken the editor away, or changed its value.
  if (!view->GetParent() || !std::holds_alternative<EFI_TIME>(display_value_)) {
    popup_open_ = false;
    return;
  }
  closed_height_ = view->GetHeight();
  display_->GetView()->SetVisible(false);

  ForEachPopupButton([](CButton& button) { button.SetState(WidgetState::Normal); });
  for (CView* field : field_views_) field->SetVisible(true);
  popup_view_->SetVisible(true);
  OnHeightChanged();
  view->SetHeight(popup_view_->GetHeight());

  const auto& time = std::get<EFI_TIME>(display_value_);
  for (size_t i = 0; i < kFieldCount; ++i) {
    values_[i] = rules_[i].read(time);
    ShowField(i);
  }

  // Set and Cancel are as wide as the longer label needs, whatever the language, and each label sits in the middle.
  // A label is measured on one line first, in all the room the popup has.
  const std::array<std::u16string, 2> labels{ToolkitText(str::kSetValue), ToolkitText(str::kCancel)};
  const std::array<CButton*, 2> actions{set_button_, cancel_button_};
  int width = Scaled(kActionButtonWidth, gHorizontalScale);
  for (size_t i = 0; i < actions.size(); ++i) {
    CView& text_view = *actions[i]->GetLabelText().GetView();
    text_view.SetVerticalAlignment(Alignment::Center);
    text_view.Options().auto_size = true;
    actions[i]->GetView()->SetWidth(popup_view_->GetWidth());
    actions[i]->SetLabel(labels[i]);
    width = std::max(width, text_view.GetWidth() + 2 * Scaled(kLabelPadding, gHorizontalScale));
  }
  for (size_t i = 0; i < actions.size(); ++i) {
    actions[i]->GetView()->SetWidth(width);
    actions[i]->SetLabel(labels[i]);
    CView& text_view = *actions[i]->GetLabelText().GetView();
    text_view.SetLeft((actions[i]->GetLabelView().GetWidth() - text_view.GetWidth()) / 2);
  }

  InsertFocusables(*view, field_views_);
  Select(0);
}

void CDateTimeEdit::ShowField(size_t field) {
  std::u16string text = Format(rules_[field].format, values_[field]);
  if (text.size() > kFieldTextLimit) text.resize(kFieldTextLimit);
  fields_[field]->SetText(text);
}

void CDateTimeEdit::Step(size_t field, int direction) {
  if (!popup_open_) return;
  values_[field] = Stepped(field, direction);
  ShowField(field);
}

void CDateTimeEdit::Select(size_t field) {
  Choose(field);
  CApplication::GetInstance().SetFocus(field_views_[field]);
}

void CDateTimeEdit::Choose(size_t field) {
  for (size_t i = 0; i < kFieldCount; ++i) {
    if (i == field) continue;
    fields_[i]->SetChosen(false);
    SetForeground(*field_views_[i], look.text_colors.normal);
  }
  fields_[field]->SetChosen(true);
  SetForeground(*field_views_[field], look.text_colors.focused);
}

void CDateTimeEdit::Commit() {
  const Ref view = GetView();
  if (!popup_open_) return;
  if (auto* time = std::get_if<EFI_TIME>(&display_value_)) {
    for (size_t i = 0; i < kFieldCount; ++i) rules_[i].write(*time, values_[i]);
    const EFI_TIME edited = *time;
    SendEvent(WidgetEventType::Activated, edited);
  }
  // An owner that took the editor away hears no more of it.
  if (!view->GetParent()) return;
  Close();
  SendEvent(WidgetEventType::TickOrPopupState, NumberValue(popup_state::kClosed));
}

void CDateTimeEdit::Cancel() {
  const Ref view = GetView();
  if (!popup_open_) return;
  SendEvent(WidgetEventType::Activated);
  if (!view->GetParent()) return;
  Close();
  SendEvent(WidgetEventType::TickOrPopupState, NumberValue(popup_state::kClosed));
}

void CDateTimeEdit::Close() {
  const Ref view = GetView();
  if (!std::exchange(popup_open_, false)) return;
  ForEachPopupButton([](CButton& button) { button.SetState(WidgetState::Hidden); });
  for (CView* field : field_views_) field->SetVisible(false);
  popup_view_->SetVisible(false);
  CApplication::GetInstance().SetFocus(view);
  RemoveFocusables(*view, field_views_);
  display_->GetView()->SetVisible(true);
  // The popup made the editor taller; closed it takes its place in the page again.
  view->SetHeight(closed_height_);
  popup_height_ = -1;
}

namespace {

constexpr CDateTimeEdit::FieldRules kDateFields{{
    {[](const EFI_TIME& time) -> int { return time.Day; },
     [](EFI_TIME& time, int value) { time.Day = static_cast<UINT8>(value); }, u" %02d "},
    {[](const EFI_TIME& time) -> int { return time.Month; },
     [](EFI_TIME& time, int value) { time.Month = static_cast<UINT8>(value); }, u" %02d "},
    {[](const EFI_TIME& time) -> int { return time.Year; },
     [](EFI_TIME& time, int value) { time.Year = static_cast<UINT16>(value); }, u"%04d"},
}};

constexpr CDateTimeEdit::FieldRules kTimeFields{{
    {[](const EFI_TIME& time) -> int { return time.Hour; },
     [](EFI_TIME& time, int value) { time.Hour = static_cast<UINT8>(value); }, u" %02d "},
    {[](const EFI_TIME& time) -> int { return time.Minute; },
     [](EFI_TIME& time, int value) { time.Minute = static_cast<UINT8>(value); }, u" %02d "},
    {[](const EFI_TIME& time) -> int { return time.Second; },
     [](EFI_TIME& time, int value) { time.Second = static_cast<UINT8>(value); }, u"%02d"},
}};

constexpr size_t kDay = 0;
constexpr size_t kMonth = 1;
constexpr size_t kYear = 2;
constexpr size_t kHour = 0;

constexpr SkColor kDateTextColor = SK_ColorWHITE;
constexpr SkColor kTimeTextColor = 0xff404040;

}  // namespace

CDateEdit::CDateEdit(CView& view) : CDateTimeEdit(view, kDateTextColor, kDateFields) {}

// A day counts in the month and year that the fields hold now; changing those leaves the day as it is.
int CDateEdit::Stepped(size_t field, int direction) const {
  const int value = WorkingValue(field);
  switch (field) {
    case kDay: return StepWithin(value, direction, 1, LastDayOf(WorkingValue(kMonth), WorkingValue(kYear)));
    case kMonth: return StepWithin(value, direction, 1, 12);
    default: return StepWithin(value, direction, kYearFirst, kYearLast);
  }
}

CTimeEdit::CTimeEdit(CView& view) : CDateTimeEdit(view, kTimeTextColor, kTimeFields) {}

int CTimeEdit::Stepped(size_t field, int direction) const {
  return StepWithin(WorkingValue(field), direction, 0, field == kHour ? 23 : 59);
}

#include "toolkit/widgets/clock_display.h"

#include <cmath>

#include "platform/calendar.h"
#include "platform/services.h"
#include "resources/string_ids.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/host.h"

namespace {

constexpr float kTimeFontSize = 32;
constexpr float kSmallFontSize = 12;
constexpr SkColor kTextColor = SK_ColorWHITE;

// In pixels of a 1024 x 768 screen.
constexpr float kIconSize = 18;
constexpr float kIconLeft = 152;
constexpr float kSmallTextWidth = 70;
constexpr float kSmallTextHeight = 15;
constexpr float kTimeWidth = 82;
constexpr float kTimeHeight = 36;
constexpr int kDateDrop = 4;
constexpr int kTimeRise = 2;

constexpr EFI_STRING_ID kWeekdays[] = {str::kSunday,   str::kMonday, str::kTuesday, str::kWednesday,
                                       str::kThursday, str::kFriday, str::kSaturday};

int ScaledX(float pixels) { return static_cast<int>(pixels * gHorizontalScale); }
int ScaledY(float pixels) { return static_cast<int>(pixels * gVerticalScale); }
// Rounded up, so that a text squeezed onto a lower screen keeps its whole height.
int ScaledHeight(float pixels) { return static_cast<int>(std::ceil(pixels * gVerticalScale)); }

CTextControl& AddText(CView& parent, float font_size) {
  auto& text = AddControl<CTextControl>(parent);
  text.font_size = ScaledY(font_size);
  text.vertical_align = TextVerticalAlign::Lowered;
  text.GetView()->SetForegroundColor(kTextColor);
  return text;
}

void SetText(CTextControl& text, const std::optional<std::u16string>& value) {
  if (value) text.SetText(*value);
}

// The clock ticks ten times a second; a text is drawn again only when it has changed.
void UpdateText(CTextControl& text, const std::optional<std::u16string>& value) {
  if (value && *value != text.GetText()) text.SetText(*value);
}

}  // namespace

CClockDisplay::CClockDisplay(CView& view)
    : CWidget(view),
      time_text_(&AddText(GetClientView(), kTimeFontSize)),
      date_text_(&AddText(GetClientView(), kSmallFontSize)),
      weekday_text_(&AddText(GetClientView(), kSmallFontSize)),
      icon_button_(&AddControl<CButton>(GetClientView())) {
  view.Options().focusable = true;
  // The panel of the hovered and focused looks reaches the edges, where the date, the weekday and the button begin.
  frame.shadow_size = 0;
  icon_button_->SetUserData(reinterpret_cast<uintptr_t>(this));
  icon_button_->GetView()->SetBounds(ScaledX(kIconLeft), 0, ScaledX(kIconSize), ScaledY(kIconSize));
  icon_button_->SetCallback(&OnIconEvent);
  timer_ = CTimerService::GetInstance().AddCallbackTimer(*this, 1);
}

CClockDisplay::~CClockDisplay() {
  CTimerService::GetInstance().Stop(timer_);
  if (CButton* button = icon_button_) button->SetCallback(nullptr);
}

// The button's focus reports are clicks too; only the pointer's coming and going is not.
void CClockDisplay::OnIconEvent(uintptr_t clock, WIDGET_EVENT& event) {
  if (event.type == WidgetEventType::PointerEntered || event.type == WidgetEventType::PointerLeft) return;
  reinterpret_cast<CClockDisplay*>(clock)->Activate();
}

void CClockDisplay::ApplyProperties(PropertyList properties) {
  const Ref view = GetView();
  CWidget::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    const Property id = record.Id();
    if (id == Property::IconPackage || id == Property::IconIndex) ShowIcon(look.icons.normal);
    if (id == Property::FocusedIconPackage || id == Property::FocusedIconIndex) ShowIcon(look.icons.focused);
  }
  for (CTextControl* text : {date_text_, time_text_, weekday_text_}) text->font_id = look.font_name;

  const bool read = ReadClock();
  const int height = view->GetHeight();
  const auto place = [&](CTextControl& text, const std::optional<std::u16string>& value, SkISize size, int left,
                         auto top_of) {
    CView& shown = *text.GetView();
    shown.SetWidth(size.width());
    shown.SetHeight(size.height());
    if (read) SetText(text, value);
    shown.SetLeft(left);
    shown.SetTop(top_of(shown.GetHeight()));  // Both heights are the screen's already.
  };
  const SkISize small{ScaledX(kSmallTextWidth), ScaledHeight(kSmallTextHeight)};
  place(*date_text_, FormatValueText(time_, ValueType::Date, {}), small, 0,
        [&](int own) { return height / 4 - own / 2 + ScaledY(kDateDrop); });
  place(*time_text_, FormatValueText(time_, ValueType::HoursAndMinutes, {}),
        {ScaledX(kTimeWidth), ScaledHeight(kTimeHeight)}, ScaledX(kSmallTextWidth),
        [&](int own) { return height / 2 - own / 2 - ScaledY(kTimeRise); });
  place(*weekday_text_, ToolkitText(kWeekdays[weekday_]), small, 0,
        [&](int own) { return height / 4 + height / 2 - own / 2; });
}

void CClockDisplay::ShowIcon(const ImageSlot& icon) {
  if (icon.index == 0) return;
  CView& view = *icon_button_->GetView();
  view.SetShowImage(true);
  view.SetBackgroundImageResource(icon.package, icon.index);
  // Under the pointer the button shows the focused icon, so that it is plain to see what a click will open.
  const ImageSlot& focused = look.icons.focused.index != 0 ? look.icons.focused : icon;
  icon_button_->SetHoverImage(focused.package, focused.index);
}

bool CClockDisplay::ReadClock() {
  EFI_TIME time{};
  if (EFI_ERROR(gRT->GetTime(&time, nullptr))) return false;
  time_ = time;
  weekday_ = GetDayOfWeek(time_) % std::size(kWeekdays);
  return true;
}

void CClockDisplay::OnTick() {
  if (!ReadClock()) return;
  UpdateText(*date_text_, FormatValueText(time_, ValueType::Date, {}));
  UpdateText(*time_text_, FormatValueText(time_, ValueType::HoursAndMinutes, {}));
  UpdateText(*weekday_text_, ToolkitText(kWeekdays[weekday_]));
}

void CClockDisplay::SetState(WidgetState state) {
  const Ref view = GetView();
  CWidget::SetState(state);
  icon_button_->SetState(state);
}

// There is no disabled look: the clock goes on showing the time.
void CClockDisplay::RefreshVisualState() {
  CWidget::RefreshVisualState();
  const Ref view = GetView();
  SkColor color = look.text_colors.normal;
  if (IsHovered()) {
    color = look.text_colors.hover;
  } else if (IsFocused()) {
    color = look.text_colors.focused;
  }
  if (color != 0) {
    for (CTextControl* text : {date_text_, time_text_, weekday_text_}) {
      if (text->GetView()->GetForegroundColor() != color) text->GetView()->SetForegroundColor(color);
    }
  }
  view->Invalidate();
}

void CClockDisplay::Activate() {
  if (IsInteractive()) SendEvent(WidgetEventType::Activated);
}

void CClockDisplay::OnClick(const PointerEvent&) {
  if (GetState() == WidgetState::Normal) Activate();
}

void CClockDisplay::OnPointerEnter(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal || IsHovered()) return;
  const Ref view = GetView();
  CWidget::OnPointerEnter(event);
  RefreshVisualState();
  Bubble(PointerAction::Enter, event);
}

void CClockDisplay::OnPointerLeave(const PointerEvent& event) {
  if (GetState() != WidgetState::Normal) return;
  const Ref view = GetView();
  CWidget::OnPointerLeave(event);
  RefreshVisualState();
  Bubble(PointerAction::Leave, event);
}

bool CClockDisplay::OnKey(KeyAction key) {
  if (key != KeyAction::Enter) return CWidget::OnKey(key);
  Activate();
  return true;
}

void CClockDisplay::OnFocusIn() {
  CWidget::OnFocusIn();
  RefreshVisualState();
}

void CClockDisplay::OnFocusOut() {
  CWidget::OnFocusOut();
  RefreshVisualState();
}

// The live clock of the setup's frame: the date and the weekday in small type on the left, the time of day as hours
// and minutes in large type beside them, read from the real-time clock ten times a second. A click on it or on the
// small button in its top row tells the owner (event 9), so that a page can open the date and time settings.
#pragma once

#include "toolkit/core/timer_service.h"
#include "toolkit/text/text_control.h"
#include "toolkit/widgets/button.h"

class CClockDisplay : public CWidget, public CTimerTarget {
 public:
  explicit CClockDisplay(CView& view);
  ~CClockDisplay() override;

  CButton& GetIconButton() const { return *icon_button_; }
  CTextControl& GetDateText() const { return *date_text_; }
  CTextControl& GetTimeText() const { return *time_text_; }
  CTextControl& GetWeekdayText() const { return *weekday_text_; }

  void ApplyProperties(PropertyList properties) override;
  // Kept, and never shown: the clock shows the time.
  void SetDisplayValue(Value value) override { CWidget::SetDisplayValue(std::move(value)); }
  void SetState(WidgetState state) override;
  void RefreshVisualState() override;
  void Activate() override;
  CView* GetContentView() override { return date_text_->GetView(); }

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction key) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnTick() override;

 private:
  static void OnIconEvent(uintptr_t clock, WIDGET_EVENT& event);
  // False when the clock cannot be read; the texts then stay as they were.
  bool ReadClock();
  void ShowIcon(const ImageSlot& icon);

  CTextControl* time_text_;  // Kept by their views, on the client view.
  CTextControl* date_text_;
  CTextControl* weekday_text_;
  CButton* icon_button_;
  TimerHandle timer_ = TimerHandle::None;
  EFI_TIME time_{};
  unsigned weekday_ = 0;
};

// The toolkit's own look of the clock: white figures on a faint panel under the pointer, and figures in the accent
// colour on a tinted panel with the focus. A colour of 0 would leave the default, so the resting panel is all but
// clear.
inline constexpr PropertyRecord kClockDisplayLook[] = {
    {Property::TextColor, SK_ColorWHITE},
    {Property::FocusedTextColor, 0xff1cecfe},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::DrawBackground, 1},
    {Property::FillColor, 0x01000000},
    {Property::HoverFillColor, 0x1fffffff},
    {Property::FocusedFillColor, 0x2a1cecfe},
    {Property::HoverFocusedFillColor, 0x401cecfe},
    {Property::FocusedIconIndex, image::kClockIconFocused},
    {Property::IconIndex, image::kClockIcon},  // The last icon is the one that shows.
};

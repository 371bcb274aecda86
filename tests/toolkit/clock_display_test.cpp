#include "toolkit/widgets/clock_display.h"

#include "platform/protocols/image_resource.h"
#include "platform/services.h"
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/images/image_cache.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using enum Property;

constexpr PropertyRecord kPlace[] = {{Left, 100}, {Top, 100}, {Width, 172}, {Height, 80}};

class ClockDisplayTest : public ToolkitTest {
 protected:
  ClockDisplayTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  CClockDisplay& AddClock() {
    auto& clock = AddControl<CClockDisplay>(Root());
    properties.assign(std::begin(kPlace), std::end(kPlace));
    properties.insert(properties.end(), std::begin(kClockDisplayLook), std::end(kClockDisplayLook));
    clock.ApplyProperties(properties);
    clock.RefreshVisualState();
    clock.ToggleFocus();
    recorder.Attach(clock);
    return clock;
  }

  static void SetClock(EFI_TIME time) { ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS); }

  static std::vector<std::u16string> Texts(const CClockDisplay& clock) {
    return {clock.GetDateText().GetText(), clock.GetTimeText().GetText(), clock.GetWeekdayText().GetText()};
  }

  std::vector<PropertyRecord> properties;
  EventRecorder recorder;
};

TEST_F(ClockDisplayTest, ShowsDateWeekdayAndMinutesAndFollowsTheClock) {
  SetClock({.Year = 2024, .Month = 3, .Day = 15, .Hour = 9, .Minute = 5, .Second = 30});
  CClockDisplay& clock = AddClock();
  EXPECT_THAT(Texts(clock), ElementsAre(u"03/15/2024", u"09:05", u"Friday"));
  EXPECT_EQ(clock.GetDateText().GetView()->GetTop(), 80 / 4 - 15 / 2 + 4);
  EXPECT_EQ(clock.GetTimeText().GetView()->GetTop(), 80 / 2 - 36 / 2 - 2);
  EXPECT_EQ(clock.GetWeekdayText().GetView()->GetTop(), 80 / 4 + 80 / 2 - 15 / 2);
  EXPECT_EQ(clock.GetTimeText().GetView()->GetLeft(), 70);

  Start();
  SetClock({.Year = 2024, .Month = 12, .Day = 31, .Hour = 23, .Minute = 59, .Second = 59});
  Settle(150ms);
  EXPECT_THAT(Texts(clock), ElementsAre(u"12/31/2024", u"23:59", u"Tuesday"));
  Settle(1s);
  EXPECT_THAT(Texts(clock), ElementsAre(u"01/01/2025", u"00:00", u"Wednesday"));
}

TEST_F(ClockDisplayTest, ASecondThatLeavesTheMinuteDrawsNothing) {
  SetClock({.Year = 2024, .Month = 3, .Day = 15, .Hour = 9, .Minute = 5, .Second = 10});
  AddClock();
  Start();
  machine.screen->ForgetTransfers();
  Settle(2s);
  EXPECT_THAT(machine.screen->Transfers(), IsEmpty());
  SetClock({.Year = 2024, .Month = 3, .Day = 15, .Hour = 9, .Minute = 6, .Second = 0});
  Settle(150ms);
  EXPECT_THAT(machine.screen->Transfers(), Not(IsEmpty()));
}

TEST_F(ClockDisplayTest, ClickEnterAndItsButtonTellTheOwner) {
  CClockDisplay& clock = AddClock();
  focus.SetFocus(AddProbe("elsewhere", 400).GetView());
  Start();
  const auto click = [&](int x, int y) {
    machine.pointer->Click({x, y});
    Settle();
    return recorder.Take();
  };
  EXPECT_THAT(click(120, 150), ElementsAre("9"));
  EXPECT_THAT(click(260, 108), ElementsAre("9")) << "the button in the top row";
  machine.keyboard->Press(sim::key::kEnter);
  Settle();
  EXPECT_THAT(recorder.Take(), ElementsAre("9"));
  clock.GetIconButton().OnFocusIn();
  EXPECT_THAT(recorder.Take(), ElementsAre("9"));

  clock.SetState(WidgetState::Disabled);
  EXPECT_EQ(clock.GetIconButton().GetState(), WidgetState::Disabled);
  EXPECT_THAT(click(120, 150), IsEmpty());
  clock.SetState(WidgetState::Normal);
  clock.GetView()->Options().focusable = false;
  EXPECT_THAT(click(120, 150), IsEmpty());
  EXPECT_THAT(click(260, 108), IsEmpty());
}

TEST_F(ClockDisplayTest, FiguresTakeTheColourOfTheLook) {
  CClockDisplay& clock = AddClock();
  const auto shown = [&](const std::string& name) {
    redraw.Update();
    SCOPED_TRACE(machine.screen->SavePng("clock_display_" + name));
    return clock.GetTimeText().GetView()->GetForegroundColor();
  };
  EXPECT_EQ(shown("normal"), SK_ColorWHITE);
  EXPECT_EQ(clock.GetIconButton().GetView()->GetBackgroundImage(),
            CImageCache::GetInstance().GetByResource(kDefaultImagePackageGuid, image::kClockIcon));
  clock.OnPointerEnter({});
  EXPECT_EQ(shown("hovered"), SK_ColorWHITE);
  clock.OnFocusIn();
  EXPECT_EQ(shown("hovered_focused"), SK_ColorWHITE);
  clock.OnPointerLeave({});
  EXPECT_EQ(shown("focused"), 0xff1cecfe);
  // The tinted panel reaches the corner, where the date and the button begin.
  EXPECT_NE(redraw.GetScreenBitmap().getColor(100, 100), Screen().GetBackgroundColor());
  clock.OnFocusOut();
  clock.SetState(WidgetState::Disabled);
  EXPECT_EQ(shown("disabled"), SK_ColorWHITE);
}

TEST_F(ClockDisplayTest, ItsButtonLightsUpUnderThePointer) {
  AddClock();
  Start();
  const auto lit = [&] {
    redraw.Update();
    const SkColor inside = redraw.GetScreenBitmap().getColor(258, 112);  // Of the face, clear of the cursor.
    return SkColorGetB(inside) > 0xc0 && SkColorGetR(inside) < 0x80;
  };
  EXPECT_FALSE(lit());
  machine.pointer->MoveTo({266, 104});
  Settle();
  EXPECT_TRUE(lit());
  machine.pointer->MoveTo({500, 300});
  Settle();
  EXPECT_FALSE(lit());
}

TEST_F(ClockDisplayTest, ItsButtonMayOutliveTheClock) {
  CClockDisplay& clock = AddClock();
  CButton& button = clock.GetIconButton();
  const Ref kept = button.GetView();
  const Weak<CView> gone = clock.GetView();
  Root().RemoveChild(*clock.GetView());
  ASSERT_EQ(gone, nullptr);
  button.OnFocusIn();
  EXPECT_THAT(recorder.Take(), IsEmpty());
}

TEST_F(ClockDisplayTest, WithoutATimerTheClockKeepsItsFirstReading) {
  std::vector<Probe*> others;
  for (int i = 0; i < 64; ++i) {
    others.push_back(&AddProbe("other", 0));
    ASSERT_NE(CTimerService::GetInstance().AddCallbackTimer(*others.back(), 100), TimerHandle::None);
  }
  SetClock({.Year = 2024, .Month = 3, .Day = 15, .Hour = 9, .Minute = 59, .Second = 59});
  CClockDisplay& clock = AddClock();
  Start();
  Settle(1500ms);
  EXPECT_EQ(clock.GetTimeText().GetText(), u"09:59");
  Root().RemoveChild(*clock.GetView());
  Settle();
}

}  // namespace

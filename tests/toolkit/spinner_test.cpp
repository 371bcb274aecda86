#include "toolkit/widgets/spinner.h"

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using testing::ElementsAreArray;

class SpinnerTest : public ToolkitTest {
 protected:
  SpinnerTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  template <typename Widget>
  static Widget& Add(SkIRect bounds) {
    auto& widget = AddControl<Widget>(Root());
    widget.GetView()->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return widget;
  }

  SkColor PixelAt(int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }
  static bool IsAccent(SkColor color) { return SkColorGetB(color) > 0xc0 && SkColorGetR(color) < 0x80; }
};

TEST_F(SpinnerTest, ModeChoosesThePeriodAndTheFrames) {
  const struct {
    uint8_t mode;
    uint32_t period;
    uint16_t first_frame;
    uint16_t frames;
  } cases[] = {
      {0, 33, 1844, 6}, {1, 33, 1854, 10}, {2, 33, 1844, 6}, {4, 500, 1844, 6}, {5, 62, 1844, 6}, {9, 50, 1844, 6},
  };
  Start();
  for (const auto& [mode, period, first_frame, frames] : cases) {
    auto& spinner = Add<CSpinner>(SkIRect::MakeXYWH(10, 10, 64, 64));
    std::vector<uint16_t> shown;
    spinner.on_tick = [&](uint64_t) { shown.push_back(spinner.GetImageIndex()); };
    spinner.SetMode(mode);
    EXPECT_EQ(spinner.GetPeriod(), period);
    spinner.SetRunning(true);
    Settle(std::chrono::milliseconds(period * (frames + 1) + period / 2));
    std::vector<uint16_t> expected;
    for (uint16_t i = 0; i <= frames; ++i) expected.push_back(first_frame - i % frames);
    EXPECT_THAT(shown, ElementsAreArray(expected)) << int{mode};
    EXPECT_EQ(spinner.GetTickCount(), frames + 1);
    Root().RemoveChild(*spinner.GetView());
  }
}

TEST_F(SpinnerTest, RotatingImageTurnsOnlyWhileRotateIsSet) {
  // The needle points up, so its tip shows whether the picture is turned.
  auto& spinner = Add<CSpinner>(SkIRect::MakeXYWH(100, 100, 200, 200));
  spinner.rotating_image = image::kDialNeedle;
  spinner.SetMode(4);
  Start();
  EXPECT_TRUE(IsAccent(PixelAt(200, 150)));
  spinner.rotate = false;
  spinner.SetRunning(true);
  Settle(600ms);
  EXPECT_EQ(spinner.GetTickCount(), 1u);
  EXPECT_TRUE(IsAccent(PixelAt(200, 150)));

  spinner.rotate = true;
  Settle(500ms);
  EXPECT_FALSE(IsAccent(PixelAt(200, 150)));
  machine.screen->SavePng("spinner_turned");
  spinner.SetRunning(false);
  EXPECT_EQ(spinner.GetTickCount(), 0u);
  EXPECT_TRUE(IsAccent(PixelAt(200, 150)));
  Settle(600ms);
  EXPECT_EQ(spinner.GetTickCount(), 0u);
}

TEST_F(SpinnerTest, StoppedSpinnerKeepsItsFrame) {
  auto& spinner = Add<CSpinner>(SkIRect::MakeXYWH(100, 100, 64, 64));
  spinner.SetMode(1);
  Start();
  spinner.SetRunning(true);
  Settle(110ms);
  spinner.SetRunning(false);
  const uint16_t frame = spinner.GetImageIndex();
  EXPECT_LT(frame, image::kLargeSpinnerFirstFrame);
  Settle(200ms);
  EXPECT_EQ(spinner.GetImageIndex(), frame);
  EXPECT_FALSE(spinner.IsRunning());
  machine.screen->SavePng("spinner_frame");

  // A picture that cannot be had, and no placeholder either, leaves the spinner blank.
  spinner.still_image = 1;
  spinner.GetView()->Invalidate();
  EXPECT_EQ(PixelAt(132, 132), PixelAt(50, 50));
}

TEST_F(SpinnerTest, ProgressBarFillsItsPartOfTheTrack) {
  auto& bar = Add<CProgressBar>(SkIRect::MakeXYWH(20, 20, 202, 20));
  EXPECT_EQ(bar.GetBar().GetRect(), SkIRect::MakeXYWH(21, 21, 0, 18));
  const struct {
    uint64_t value;
    uint32_t divisor;
    int width;
  } cases[] = {
      {50, 0, 100}, {50, 200, 50}, {0, 0, 0}, {100, 0, 200}, {300, 200, 200}, {0x1'0000'0032, 0, 100},
  };
  for (const auto& [value, divisor, width] : cases) {
    bar.SetDisplayValue(NumberValue(value), divisor);
    EXPECT_EQ(bar.GetBar().GetWidth(), width) << value << "/" << divisor;
  }
  bar.SetDisplayValue(NumberValue(25));
  EXPECT_EQ(bar.GetBar().GetWidth(), 50);
  bar.GetView()->SetWidth(402);
  EXPECT_EQ(bar.GetBar().GetWidth(), 100);
  bar.SetDisplayValue({});
  EXPECT_EQ(bar.GetBar().GetWidth(), 100);

  Start();
  for (const int percent : {0, 35, 100}) {
    bar.SetDisplayValue(NumberValue(percent));
    Settle();
    machine.screen->SavePng("progress_" + std::to_string(percent));
  }
  EXPECT_TRUE(IsAccent(PixelAt(400, 30)));
  EXPECT_FALSE(IsAccent(PixelAt(421, 30)));
}

TEST_F(SpinnerTest, DisabledProgressBarKeepsItsColourWhenAValueComes) {
  constexpr SkColor kDisabled = 0xff556066;
  const PropertyRecord properties[] = {{Property::DisabledBackground, kDisabled}};
  auto& bar = Add<CProgressBar>(SkIRect::MakeXYWH(20, 20, 202, 20));
  bar.ApplyProperties(properties);
  bar.SetDisplayValue(NumberValue(50));
  EXPECT_TRUE(IsAccent(bar.GetBar().GetBackgroundColor()));
  bar.SetState(WidgetState::Disabled);
  EXPECT_EQ(bar.GetBar().GetBackgroundColor(), kDisabled);
  bar.SetDisplayValue(NumberValue(60));
  EXPECT_EQ(bar.GetBar().GetBackgroundColor(), kDisabled);
  redraw.Update();
  machine.screen->SavePng("progress_disabled");
  bar.SetState(WidgetState::Normal);
  EXPECT_TRUE(IsAccent(bar.GetBar().GetBackgroundColor()));
  bar.SetState(WidgetState::Hidden);
  EXPECT_EQ(PixelAt(50, 30), PixelAt(10, 10));

  auto& plain = Add<CProgressBar>(SkIRect::MakeXYWH(20, 60, 202, 20));
  plain.SetDisplayValue(NumberValue(50));
  plain.SetState(WidgetState::Disabled);
  EXPECT_FALSE(IsAccent(plain.GetBar().GetBackgroundColor()));
}

}  // namespace

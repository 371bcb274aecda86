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

}  // namespace

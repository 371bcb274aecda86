/*
 * Checks the filled part of a progress bar by its rectangle, its colour and the pixels on the
 * screen, for changing values, widths and widget states.
 */
#include "toolkit/widgets/progress_bar.h"

#include "tests/toolkit/toolkit_fixture.h"

namespace {

class ProgressBarTest : public ToolkitTest {
 protected:
  CProgressBar& Add(SkIRect bounds) {
    auto& bar = AddControl<CProgressBar>(Root());
    bar.GetView()->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return bar;
  }

  SkColor PixelAt(int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }
  // Strong blue with little red; the grey 0xff556066 used for the disabled bar fails on its blue
  // of 0x66.
  static bool IsAccent(SkColor color) { return SkColorGetB(color) > 0xc0 && SkColorGetR(color) < 0x80; }
};

TEST_F(ProgressBarTest, FillsItsPartOfTheTrack) {
  auto& bar = Add(SkIRect::MakeXYWH(20, 20, 202, 20));
  // The fill lies one pixel inside the track, so a track of 202 x 20 leaves at most 200 x 18.
  EXPECT_EQ(bar.GetBar().GetRect(), SkIRect::MakeXYWH(21, 21, 0, 18));
  // The width is 200 x value / divisor, where a divisor of 0 counts as 100 and the result stops at
  // 200. So 50 of 200 gives 50, and 300 of 200 gives 200. Of 0x1'0000'0032 the low 32 bits count,
  // which are 50. The last row's product, 50'000'000 x 200, no longer fits in 32 bits.
  const struct {
    uint64_t value;
    uint32_t divisor;
    int width;
  } cases[] = {
      {50, 0, 100},
      {50, 200, 50},
      {0, 0, 0},
      {100, 0, 200},
      {300, 200, 200},
      {0x1'0000'0032, 0, 100},
      {50'000'000, 100'000'000, 100},
  };
  for (const auto& [value, divisor, width] : cases) {
    bar.SetDisplayValue(NumberValue(value), divisor);
    EXPECT_EQ(bar.GetBar().GetWidth(), width) << value << "/" << divisor;
  }
  bar.SetDisplayValue(NumberValue(25));
  EXPECT_EQ(bar.GetBar().GetWidth(), 50);
  bar.GetView()->SetWidth(402);
  EXPECT_EQ(bar.GetBar().GetWidth(), 100);
  // An empty value leaves the fill as it was.
  bar.SetDisplayValue({});
  EXPECT_EQ(bar.GetBar().GetWidth(), 100);

  Start();
  for (const int percent : {0, 35, 100}) {
    bar.SetDisplayValue(NumberValue(percent));
    Settle();
    machine.screen->SavePng("progress_" + std::to_string(percent));
  }
  EXPECT_TRUE(IsAccent(PixelAt(400, 30)));
  // The full bar now covers x = 21 to 420, so 421 is the first pixel beyond it.
  EXPECT_FALSE(IsAccent(PixelAt(421, 30)));
}

TEST_F(ProgressBarTest, DisabledBarKeepsItsColourWhenAValueComes) {
  constexpr SkColor kDisabled = 0xff556066;
  const PropertyRecord properties[] = {{Property::DisabledBackground, kDisabled}};
  auto& bar = Add(SkIRect::MakeXYWH(20, 20, 202, 20));
  bar.ApplyProperties(properties);
  bar.SetDisplayValue(NumberValue(50));
  EXPECT_TRUE(IsAccent(bar.GetBar().GetBackgroundColor()));
  bar.SetState(WidgetState::Disabled);
  EXPECT_EQ(bar.GetBar().GetBackgroundColor(), kDisabled);
  // A new value must not bring the accent colour back while the bar is disabled.
  bar.SetDisplayValue(NumberValue(60));
  EXPECT_EQ(bar.GetBar().GetBackgroundColor(), kDisabled);
  redraw.Update();
  machine.screen->SavePng("progress_disabled");
  bar.SetState(WidgetState::Normal);
  EXPECT_TRUE(IsAccent(bar.GetBar().GetBackgroundColor()));
  bar.SetState(WidgetState::Hidden);
  EXPECT_EQ(PixelAt(50, 30), PixelAt(10, 10));

  auto& plain = Add(SkIRect::MakeXYWH(20, 60, 202, 20));
  plain.SetDisplayValue(NumberValue(50));
  // Without a DisabledBackground property the bar must still lose its accent.
  plain.SetState(WidgetState::Disabled);
  EXPECT_FALSE(IsAccent(plain.GetBar().GetBackgroundColor()));
}

}  // namespace

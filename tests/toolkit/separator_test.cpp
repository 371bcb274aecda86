#include "toolkit/widgets/separator.h"

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using SeparatorTest = ToolkitTest;
using enum Property;

TEST_F(SeparatorTest, DrawsATwoPixelLineAcrossTheMiddle) {
  const struct {
    std::vector<PropertyRecord> properties;
    SkColor color;
  } cases[] = {
      {{{Left, 20}, {Top, 40}, {Width, 300}, {Height, 20}}, SK_ColorWHITE},
      {{{Left, 20}, {Top, 40}, {Width, 300}, {Height, 20}, {TextColor, 0}}, SK_ColorWHITE},
      {{{Height, 20}, {Width, 300}, {Top, 40}, {Left, 20}, {TextColor, 0xff1cecfe}}, 0xff1cecfe},
      // Changing the height later keeps the line two pixels high, in the middle.
      {{{Left, 20}, {Top, 40}, {Width, 300}, {Height, 6}, {Height, 20}, {MarginX, 10}}, SK_ColorWHITE},
  };
  const SkColor background = Screen().GetBackgroundColor();
  for (const auto& [properties, color] : cases) {
    auto& separator = AddControl<CSeparator>(Root());
    separator.ApplyProperties(properties);
    EXPECT_EQ(separator.GetContentView()->GetHeight(), 2);
    redraw.Update();
    const SkBitmap& screen = redraw.GetScreenBitmap();
    const int margin = separator.GetClientView().GetLeft();
    for (const int x : {20 + margin, 319 - margin}) {
      EXPECT_EQ(screen.getColor(x, 49), background) << x;
      EXPECT_EQ(screen.getColor(x, 50), color) << x;
      EXPECT_EQ(screen.getColor(x, 51), color) << x;
      EXPECT_EQ(screen.getColor(x, 52), background) << x;
    }
    EXPECT_EQ(screen.getColor(320 - margin, 50), background);
    machine.screen->SavePng("separator");
    separator.SetState(WidgetState::Hidden);
    redraw.Update();
    EXPECT_EQ(redraw.GetScreenBitmap().getColor(100, 50), background);
  }
}

}  // namespace

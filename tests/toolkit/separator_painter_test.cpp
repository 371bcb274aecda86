#include "toolkit/widgets/separator_painter.h"

#include <SkCanvas.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using SeparatorPainterTest = ToolkitTest;

// Row by row: '#' for a strong pixel, '+' for a half-covered one and '.' for a faint or empty one.
std::string Picture(CSeparatorPainter& painter, int width, int height) {
  painter.GetView()->SetBounds(0, 0, width, height);
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  bitmap.eraseColor(SK_ColorTRANSPARENT);
  SkCanvas canvas(bitmap);
  painter.Draw(canvas);
  std::string picture;
  for (int y = 0; y < height; ++y) {
    if (y > 0) picture += ' ';
    for (int x = 0; x < width; ++x) picture += ".+#"[SkColorGetA(bitmap.getColor(x, y)) / 86];
  }
  return picture;
}

TEST_F(SeparatorPainterTest, DrawsEachStyle) {
  using enum SeparatorStyle;
  const struct {
    SeparatorStyle style;
    bool vertical;
    int width;
    int height;
    std::string picture;
  } cases[] = {
      {Hairline, false, 4, 1, "++++"},
      {Hairline, false, 2, 4, ".. .. ++ ++"},
      {Hairline, true, 4, 2, "..++ ..++"},
      {Solid, false, 3, 4, "### ### ### ###"},
      {Solid, true, 4, 2, "#### ####"},
      {GlowFromEnd, false, 9, 2, "...+++### ...+++###"},
      {GlowFromStart, false, 9, 2, "###+++... ###+++..."},
      {GlowFromMiddle, false, 12, 2, "..++####++.. ..++####++.."},
      {GlowFromMiddle, false, 1, 2, "# #"},
      {SeparatorStyle{2}, false, 2, 2, ".. .."},
  };
  auto& painter = AddControl<CSeparatorPainter>(Root());
  painter.GetView()->SetForegroundColor(SK_ColorRED);
  for (const auto& [style, vertical, width, height, picture] : cases) {
    painter.style = style;
    painter.vertical = vertical;
    EXPECT_EQ(Picture(painter, width, height), picture) << static_cast<int>(style);
  }
}

}  // namespace

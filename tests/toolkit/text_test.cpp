#include <SkCanvas.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/protocols/image_resource.h"
#include "platform/services.h"
#include "resources/fonts.h"
#include "resources/images.h"
#include "tests/support/sim_board.h"
#include "toolkit/core/back_buffer.h"
#include "toolkit/core/view.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/icon_control.h"
#include "toolkit/text/line_breaking.h"
#include "toolkit/text/tooltip.h"

namespace {

using Spans = std::vector<std::pair<size_t, size_t>>;

// A white, top-aligned text on a transparent view of 400 x 200.
class Text : public testing::Test {
 protected:
  Text() {
    root->SetBounds(0, 0, 800, 600);
    view.SetBounds(0, 0, 400, 200);
    view.SetForegroundColor(SK_ColorWHITE);
    control.vertical_align = TextVerticalAlign::Top;
    Show(u"");
  }

  void Show(std::u16string_view text) {
    control.SetText(text);
    picture.allocN32Pixels(view.GetWidth(), view.GetHeight());
    picture.eraseColor(SK_ColorTRANSPARENT);
    SkCanvas canvas(picture);
    control.Draw(canvas);
  }

  int Width(std::u16string_view text) { return MeasureTextWidth(text, box.GetPaint()); }

  Spans Lines() const {
    Spans spans;
    for (const auto& line : box.GetLines()) spans.emplace_back(line.start, line.end);
    return spans;
  }

  // What has been drawn, or only that in `color`.
  SkIRect Ink(std::optional<SkColor> color = {}) const {
    SkIRect ink = SkIRect::MakeEmpty();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const SkColor pixel = picture.getColor(x, y);
        if (color ? pixel == *color : pixel != SK_ColorTRANSPARENT) ink.join(x, y, x + 1, y + 1);
      }
    }
    return ink;
  }

  SimBoard machine;
  Ref<CView> root = CView::Create();
  CTextControl& control = AddControl<CTextControl>(*root);
  CView& view = *control.GetView();
  CTextBox& box = control.GetTextBox();
  SkBitmap picture;
};

TEST_F(Text, WrapsAtWordsAndAtCharacters) {
  const struct {
    std::u16string_view text;
    bool multi_line, word_wrap;
    Spans lines;
  } cases[] = {
      {u"000 000", true, true, {{0, 3}, {4, 7}}},
      {u"0000    0", true, true, {{0, 7}, {8, 9}}},
      {u"000000000", true, true, {{0, 4}, {4, 8}, {8, 9}}},
      {u"0\n0\n", true, true, {{0, 1}, {2, 3}, {4, 4}}},
      {u"000000000", true, false, {{0, 5}, {5, 9}}},
      {u"000 000", false, true, {{0, 3}}},
      {u"000000000", false, false, {{0, 5}}},
  };
  view.SetWidth(Width(u"0000") + 2);
  for (const auto& [text, multi_line, word_wrap, lines] : cases) {
    control.multi_line = multi_line;
    control.word_wrap = word_wrap;
    Show(text);
    EXPECT_EQ(Lines(), lines);
  }
  EXPECT_EQ(BreakLineWordWrap(u"WW", box.GetPaint(), 1), 1u);
}

TEST_F(Text, SurrogatesAreNeitherSplitNorReadBeyondTheText) {
  const std::vector<char16_t> units = {0xD83D, 0xDE00, 0xD83D};  // No terminator hides a read beyond them.
  const std::u16string_view text(units.data(), units.size());
  for (const auto breaker : {BreakLineWordWrap, BreakLineCharWrap}) {
    EXPECT_EQ(breaker(text, box.GetPaint(), 1), 2u);
    EXPECT_EQ(breaker(text, box.GetPaint(), 400), 3u);
  }
  EXPECT_EQ(Width(u"\xD83DW"), Width(text.substr(2)) + Width(u"W"));
}

TEST_F(Text, LinesBeyondFiftyAreDrawnButNotRecorded) {
  view.SetBounds(0, 0, 20, 1400);
  for (const int count : {50, 60}) {
    std::u16string text;
    for (int i = 0; i < count; ++i) text += u"x\n";
    Show(text);
    EXPECT_EQ(box.GetLines().size(), 50u);
    EXPECT_GT(Ink().bottom(), (count - 1) * 22);
  }
}

TEST_F(Text, PlacesTheCaret) {
  control.caret_visible = true;
  Show(u"");
  EXPECT_EQ(Ink().height() / 2, 8);
  for (const auto [index, line, blanks] : {std::array{0, 0, 0}, {3, 0, 3}, {4, 1, 0}, {6, 1, 2}, {7, 2, 0}}) {
    control.caret_index = index;
    Show(u"   \n  \n");
    EXPECT_NEAR(Ink().right(), blanks * Width(u" "), 1) << index;
    EXPECT_NEAR(Ink().bottom(), box.GetLines()[line].baseline, 1) << index;
  }

  Show(u"0000\n00\n0000");
  const int digit = Width(u"0");
  EXPECT_EQ(box.GetCaretIndexAtX(2, digit + 2), 9u);
  EXPECT_EQ(box.GetCaretIndexAtX(2, 2 * digit - 2), 10u);
  EXPECT_EQ(box.GetIndexAtX(KeyAction::Up, 0, digit + 2), 2u);
  EXPECT_EQ(box.GetIndexAtX(KeyAction::Down, 2, digit + 2), 9u);
  EXPECT_EQ(box.GetIndexAtX(KeyAction::Down, 2, 2 * digit), 10u);
  EXPECT_EQ(box.GetIndexAtX(KeyAction::Down, 1, 4 * digit), 7u);
}

TEST_F(Text, ColorSequencesApplyWithoutShowing) {
  control.font_size = 40;
  Show(u"HHH\nHH");
  const SkIRect plain = Ink();
  Show(u"H\x1B[1;31;0mH\x1B[mH\n\x1B[1;33;0m\\x1b[1;32;40mH\x1B[1;99;0mH\x1B[m");
  EXPECT_EQ(Ink(), plain);
  const int letter = Width(u"H");
  const auto letters = [&](SkColor color) {
    return std::pair(Ink(color).left() / letter, Ink(color).right() / letter);
  };
  EXPECT_EQ(letters(0xffff0037), std::pair(1, 2));
  EXPECT_EQ(letters(SK_ColorBLACK), std::pair(1, 1));
  EXPECT_LT(Ink(SK_ColorWHITE).bottom(), Ink(0xff178918).top());
}

TEST_F(Text, AlignsWithoutLosingLines) {
  control.horizontal_align = TextHorizontalAlign::Center;
  Show(u"HHH");
  EXPECT_NEAR(Ink().centerX(), 200, 2);
  const SkIRect one_line = Ink();
  control.horizontal_align = TextHorizontalAlign::Right;
  Show(u"HHH");
  EXPECT_NEAR(Ink().right(), 400, 3);

  for (const auto align : {TextVerticalAlign::Lowered, TextVerticalAlign::Bottom}) {
    control.vertical_align = align;
    Show(u"H\nH");
    EXPECT_EQ(Ink().top(), 200 - 44 + one_line.top());
    EXPECT_EQ(Ink().bottom(), 200 - 22 + one_line.bottom());
  }
}

TEST_F(Text, FitsItsViewWithRoomForTheShadow) {
  control.margin_x = 5;
  view.Options().auto_size = true;
  Show(u"Boot \x1B[1;31;0morder");
  EXPECT_EQ(view.GetRect().size(), SkISize::Make(Width(u"Boot order") + 10, 26));
  Show(u"Boot");
  const SkIRect plain = Ink();
  view.SetShadow(true);
  Show(u"Boot");
  EXPECT_EQ(view.GetRect().size(), SkISize::Make(Width(u"Boot") + 18, 34));
  EXPECT_GT(Ink().right(), plain.right() + 2);
}

TEST_F(Text, ChoosesTheFontByItsIdAndFallsBack) {
  const auto chosen = [&](std::optional<EFI_GUID> id) {
    control.font_id = id;
    Show(u"A");
    EXPECT_FALSE(Ink().isEmpty());
    return sk_ref_sp(box.GetPaint().getTypeface());
  };
  const auto built_in = chosen(kSecondFontGuid);
  LoadGuiFonts();
  const auto first = chosen(kMainFontGuid);
  EXPECT_NE(first, built_in);
  EXPECT_NE(chosen(kSecondFontGuid), first);
  EXPECT_EQ(chosen(kDefaultImagePackageGuid), first);
  EXPECT_EQ(chosen({}), first);
  ReleaseGuiFonts();
  EXPECT_GT(Width(u"Glyphs not yet cached"), 100);
  EXPECT_EQ(chosen({}), built_in);
}

TEST_F(Text, DrawsAllNineLanguages) {
  std::u16string page;
  for (const auto& file : std::filesystem::directory_iterator(SOURCE_DIR "/resources/strings")) {
    std::ifstream lines(file.path());
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("0x0001 ") && !line.starts_with("0x0003 ")) continue;
      page += std::filesystem::path(line.substr(line.find('"'))).u16string() + u"\n";
    }
  }
  LoadGuiFonts();
  view.SetBounds(0, 0, 800, 600);
  Show(page);
  EXPECT_EQ(box.CountLines(), 18);
  std::erase(page, u'\n');
  EXPECT_TRUE(box.GetPaint().containsText(page.data(), page.size() * sizeof(char16_t)));
  EXPECT_GT(Ink().bottom(), 17 * 22);

  CBackBuffer::GetInstance().SetDisplay(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  CBackBuffer::GetInstance().CopyRects(std::array{picture.bounds()}, picture);
  machine.screen->SavePng("text_languages");
}

TEST_F(Text, TooltipSurroundsItsText) {
  auto& tooltip = AddControl<CTooltip>(*root);
  CView& bubble = *tooltip.GetView();
  EXPECT_FALSE(bubble.IsVisible());
  bubble.SetLeft(50);
  bubble.SetTop(60);
  tooltip.SetText(std::u16string(u"Fan speed at 70 degrees"));
  EXPECT_EQ(bubble.GetRect(), SkIRect::MakeXYWH(50, 60, 100, 42));
  EXPECT_EQ(tooltip.GetLabel().GetView()->GetRect(), bubble.GetRect().makeInset(3, 3));
}

TEST_F(Text, PointerIconShowsTheArrow) {
  ASSERT_EQ(LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid), EFI_SUCCESS);
  const CView& icon = *AddControl<CIconControl>(*root).GetView();
  ASSERT_TRUE(icon.GetBackgroundImage());
  EXPECT_EQ(icon.GetBackgroundImage()->bounds(), icon.GetRect());
}

}  // namespace

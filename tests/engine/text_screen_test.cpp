#include <gmock/gmock.h>

#include "engine/text/glyphs.h"
#include "engine/text/screen.h"
#include "engine/text/text_layout.h"
#include "platform/print.h"
#include "platform/services.h"
#include "tests/support/sim_board.h"

namespace {

using testing::ElementsAre;
using Lines = std::vector<std::u16string>;

constexpr char16_t kWide = u'中';

class TextScreen : public testing::Test {
 protected:
  void SetUp() override {
    const Buffer font = ByteWriter().U16(0).U16(1).Write(EFI_WIDE_GLYPH{kWide, EFI_GLYPH_WIDE}).Finish();
    machine.hii.Add(sim::MakePackageList(Guid("11111111-2222-3333-4444-555555555555"),
                                         {sim::MakePackage(EFI_HII_PACKAGE_SIMPLE_FONTS, font)}));
    machine.SetLogoMode(LogoMode::Text);
    machine.PowerOn();
  }

  // The strings that a flush of the whole page sends to the console.
  Lines Flush() {
    static Lines written;
    static const auto output = gST->ConOut->OutputString;
    gST->ConOut->OutputString = [](EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const CHAR16* text) EFIAPI {
      written.push_back(text);
      return output(self, text);
    };
    MarkScreenDirty();
    FlushScreenBuffer();
    return std::exchange(written, {});
  }

  SimBoard machine;
  sim::TextConsole& console = *machine.text;
};

TEST_F(TextScreen, WrapsAtBlanksLineEndsAndWideGlyphs) {
  const struct {
    std::u16string_view text;
    size_t cells;
    Lines lines;
  } cases[] = {
      {u"alpha beta", 7, {u"alpha", u"beta"}},
      {u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
      {u"a\r\nb\rc\n\nd\n", 9, {u"a", u"b", u"c", u"", u"d"}},
      {u"a中中", 4, {u"a中", u"中"}},
      {u"中中", 1, {u"中", u"中"}},
      {u"ab", 0, {u"a", u"b"}},
      {u"\x1B[44mab cd\n\x1B[mef", 3, {u"\x1B[44mab", u"\x1B[44mcd", u"\x1B[mef"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapString(c.text, c.cells), c.lines);
  EXPECT_EQ(WrapString(std::u16string(5000, u'x'), 2).size(), 2500u);
  EXPECT_EQ(GetStringDisplayWidth(u"a中\u0416"), 4 * kWidthUnitsPerCell);
  EXPECT_EQ(StripAnsiEscapes(u"\x1B[1;33;44m\x1B[ma\\x1b[37mb\x1B[m"), u"ab");
}

TEST_F(TextScreen, ColorSequencesChangeTheGivenAttribute) {
  const std::pair<std::u16string, UINT8> cases[] = {
      {u"\x1B[1;33;m", 0x1E},   {u"\x1B[;44;m", 0x10},     {u"\x1B[1;31m", 0x0F},
      {u"\x1B[0;36;41m", 0x43}, {u"\x1B[42m\x1B[m", 0x1F},
  };
  for (const auto& [sequence, attribute] : cases) {
    DrawString(0, 0, sequence + u"x", 0x1F);
    DrawString(0, 0, u"y", kKeepAttribute);
    Flush();
    EXPECT_EQ(console.Row(0), u"y");
    EXPECT_EQ(console.At({0, 0}).attribute, attribute);
    EXPECT_EQ(console.At({1, 0}).attribute, kPlainAttribute);
  }
  EXPECT_FALSE(ParseColorEscape(u"\x1B[001;33;44m"));
}

TEST_F(TextScreen, FlushWritesLittleMoreThanWhatChanged) {
  DrawString(40, 3, u"x", kKeepAttribute);
  EXPECT_THAT(Flush(), ElementsAre(u"x"));
  EXPECT_EQ(console.Find(u"x"), (sim::TextConsole::Position{40, 3}));
  EXPECT_THAT(Flush(), ElementsAre());

  DrawString(20, 5, {&kWide, 1}, kKeepAttribute);
  EXPECT_THAT(Flush(), ElementsAre(std::u16string{WIDE_CHAR, kWide, NARROW_CHAR}));
  DrawString(20, 5, u"n", kKeepAttribute);
  EXPECT_THAT(Flush(), ElementsAre(u"n "));
}

TEST_F(TextScreen, NothingReachesPastThePageOrScrollsTheConsole) {
  DrawString(0, 0, u"top", 0x1F);
  DrawString(75, 24, std::u16string(4000, u'z'), 0x1F);
  DrawString(SIZE_MAX - 1, 1, u"wrapped round", 0x1F);
  DrawShadowedBox({10, 28, 500, 500}, 0x1F, true, true);
  Flush();
  EXPECT_EQ(console.Row(0), u"top");
  EXPECT_EQ(console.Row(24), std::u16string(75, u' ') + u"zzzz");
  EXPECT_EQ(gActiveScreen[80 * 25], kBlankCell);
}

TEST_F(TextScreen, ABoxComesAndGoesAndComesAgainAfterAClear) {
  const auto show_box = [&] {
    DrawShadowedBox({2, 1, 8, 3}, 0x1F, true, true);
    DrawAlignedString(3, 9, 2, TextAlignment::Center, u"Hi", kKeepAttribute);
    Flush();
    EXPECT_THAT((Lines{console.Row(1), console.Row(2), console.Row(3)}),
                ElementsAre(u"  ┌──────┐", u"  │  Hi  │", u"  └──────┘"));
    EXPECT_EQ(console.At({5, 2}).attribute, 0x1F);
    EXPECT_EQ(console.At({11, 4}).attribute, 0);
  };
  DrawString(3, 2, u"below", kPlainAttribute);
  SavedScreen saved = SaveScreen();
  show_box();
  RestoreScreen(std::move(saved));
  EXPECT_EQ(console.Row(2), u"   below");

  show_box();
  ClearScreen();
  show_box();
}

TEST_F(TextScreen, MessagesWrapAndScroll) {
  for (int i = 0; i < 40; ++i) machine.Post().ShowPostMessage(Format(u"line %d", i).c_str());
  machine.Post().ShowPostMessage((std::u16string(80, u'-') + u"rest\r\nlast").c_str());
  EXPECT_EQ(console.Row(0), u"line 19") << console.Dump();
  EXPECT_THAT((Lines{console.Row(20), console.Row(22), console.Row(23)}), ElementsAre(u"line 39", u"rest", u"last"));
}

TEST_F(TextScreen, TextAtTheCursorGoesOnWhereTheLastEnded) {
  POST_SERVICES_PROTOCOL& post = machine.Post();
  post.SetPostCursorPosition(4, 7);
  post.SetPostAttribute(0x2F);
  post.ShowPostMessageEx(u"Memory: ", kPostMessageAtCursor);
  post.ShowPostMessageEx(u"ok\nnext", kPostMessageAtCursor);
  EXPECT_EQ(post.ShowPostMessageEx(u"never", 0), EFI_UNSUPPORTED);

  EXPECT_EQ(console.Row(7), u"    Memory: ok");
  EXPECT_EQ(console.Row(8), u"next");
  EXPECT_EQ(console.At({0, 8}).attribute, 0x2F);
}

}  // namespace

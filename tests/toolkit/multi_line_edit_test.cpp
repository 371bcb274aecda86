#include "toolkit/widgets/multi_line_edit.h"

#include "resources/string_ids.h"
#include "tests/toolkit/editor_fixture.h"
#include "tests/toolkit/recorded_host.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr PropertyRecord kLook[] = {
    {Property::TextColor, 0xffd8e0e8},
    {Property::Background, 0xff202c36},
    {Property::FocusedTextColor, SK_ColorWHITE},
    {Property::FocusedBackground, 0xff1d4650},
    {Property::DisabledTextColor, 0xff6a7680},
    {Property::DisabledBackground, 0xff181e24},
    {Property::TextLeft, 10},
};

const std::string kLineLimitPage =
    "message page " + std::to_string(str::kWarningTitle) + " " + std::to_string(str::kLineLimit) + " 30";

std::u16string TextOf(const Value& value) {
  const auto* text = std::get_if<std::u16string>(&value);
  return text ? *text : u"(no text)";
}

class MultiLineEditTest : public EditorTest {
 protected:
  CMultiLineEdit& AddEdit(std::u16string_view text, uint16_t max_length = 200) {
    auto& edit = Add<CMultiLineEdit>(SkIRect::MakeXYWH(20, 10, 400, 460), kLook);
    edit.SetValue(LengthLimits{.maximum = max_length});
    edit.SetEditKind(ValueType::Text);
    edit.SetDisplayValue(std::u16string(text));
    return edit;
  }
  CMultiLineEdit& AddFocusedEdit(std::u16string_view text, uint16_t max_length = 200) {
    CMultiLineEdit& edit = AddEdit(text, max_length);
    Start();
    focus.SetFocus(edit.GetView());
    return edit;
  }
  void PressTimes(sim::Key key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
};

TEST_F(MultiLineEditTest, EnterBreaksTheLineAndNoTenthLineGoesIn) {
  CMultiLineEdit& edit = AddFocusedEdit(u"");
  Type(u"one");
  Press(sim::key::kEnter);
  Type(u"2\r3\r4\r5\r6\r7\r8\r9");
  EXPECT_EQ(edit.GetEditText(), u"one\n2\n3\n4\n5\n6\n7\n8\n9");
  EXPECT_THAT(gRecordedHost.calls, IsEmpty());
  machine.screen->SavePng("multi_line_edit_full");

  Press(sim::key::kEnter);
  EXPECT_EQ(edit.GetEditText(), u"one\n2\n3\n4\n5\n6\n7\n8\n9");
  EXPECT_EQ(edit.GetCaret(), 19u);
  EXPECT_THAT(gRecordedHost.calls, ElementsAre(kLineLimitPage));

  // A word that wraps is refused as well, while one that fits on the line goes in.
  Type(u" nine");
  EXPECT_EQ(edit.GetEditText(), u"one\n2\n3\n4\n5\n6\n7\n8\n9 nine");
  constexpr std::u16string_view kTail = u" and a tail that is far too long for the ninth line";
  Type(kTail);
  EXPECT_EQ(edit.GetEditText()->find(u"\n9 nine and a tail"), 17u);
  EXPECT_LT(edit.GetEditText()->size(), 24 + kTail.size());
  EXPECT_THAT(gRecordedHost.calls, Contains(kLineLimitPage).Times(testing::Gt(1)));
}

TEST_F(MultiLineEditTest, ArrowsKeepTheCaretOnItsLinesAndInTheText) {
  CMultiLineEdit& edit = AddFocusedEdit(u"ab\nabcdef");
  EXPECT_EQ(edit.GetCaret(), 0u);
  Press(sim::key::kLeft);
  Press(sim::key::kUp);
  EXPECT_EQ(edit.GetCaret(), 0u);
  PressTimes(sim::key::kRight, 20);
  EXPECT_EQ(edit.GetCaret(), 9u);
  Press(sim::key::kUp);
  EXPECT_EQ(edit.GetCaret(), 2u);
  Press(sim::key::kDown);
  EXPECT_EQ(edit.GetCaret(), 5u);
  Press(sim::key::kDown);
  EXPECT_EQ(edit.GetCaret(), 5u);
}

TEST_F(MultiLineEditTest, BackspaceClosesTheGapBeforeTheCaret) {
  CMultiLineEdit& edit = AddFocusedEdit(u"abc");
  Press(sim::key::kBackspace);
  EXPECT_EQ(edit.GetEditText(), u"abc");
  PressTimes(sim::key::kRight, 2);
  Press(sim::key::kBackspace);
  EXPECT_EQ(edit.GetEditText(), u"ac");
  EXPECT_EQ(edit.GetCaret(), 1u);
  Type(u"X");
  EXPECT_EQ(edit.GetEditText(), u"aXc");
  // Of the control characters only the line break is text.
  Press(sim::key::Shift(sim::key::kTab));
  EXPECT_EQ(edit.GetEditText(), u"aXc");
}

TEST_F(MultiLineEditTest, AKeyOnALongerStoredTextUndoesNothing) {
  CMultiLineEdit& edit = AddFocusedEdit(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
  PressTimes(sim::key::kRight, 3);
  Press(sim::key::kLeft);
  EXPECT_EQ(edit.GetEditText(), u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
  EXPECT_EQ(edit.GetCaret(), 2u);
  EXPECT_THAT(gRecordedHost.calls, IsEmpty());
}

TEST_F(MultiLineEditTest, ANewValueKeepsTheCaretWithinIt) {
  CMultiLineEdit& edit = AddFocusedEdit(u"a longer text");
  PressTimes(sim::key::kRight, 13);
  edit.SetDisplayValue(std::u16string(u"ab"));
  EXPECT_EQ(edit.GetCaret(), 2u);
  Type(u"c");
  EXPECT_EQ(edit.GetEditText(), u"abc");
}

TEST_F(MultiLineEditTest, LosingTheFocusWritesTheTextIntoTheValue) {
  CMultiLineEdit& edit = AddFocusedEdit(u"first");
  CView& elsewhere = *AddProbe("elsewhere", 500).GetView();
  Type(u"!");
  focus.SetFocus(&elsewhere);
  Settle();
  EXPECT_EQ(TextOf(edit.GetDisplayValue()), u"!first");
  EXPECT_THAT(owner.heard, IsEmpty());
  EXPECT_FALSE(edit.GetTextControl().caret_visible);

  // Emptied, it leaves the value as it was.
  focus.SetFocus(edit.GetView());
  PressTimes(sim::key::kRight, 6);
  PressTimes(sim::key::kBackspace, 6);
  focus.SetFocus(&elsewhere);
  Settle();
  EXPECT_EQ(TextOf(edit.GetDisplayValue()), u"!first");
}

TEST_F(MultiLineEditTest, AClickPlacesTheCaretAndOffersTheKeyboard) {
  CMultiLineEdit& edit = AddEdit(u"first line\nsecond line");
  focus.SetFocus(AddProbe("elsewhere", 500).GetView());
  Start();
  ClickAt({40, 60});  // Just after the first character of the second line.
  EXPECT_EQ(edit.GetCaret(), 12u);
  EXPECT_THAT(gRecordedHost.calls, ElementsAre("start keyboard 3"));
  machine.screen->SavePng("multi_line_edit_focused");
  ClickAt({200, 300});
  EXPECT_EQ(edit.GetCaret(), 22u);
}

TEST_F(MultiLineEditTest, FocusAndDisabledLookTheirOwn) {
  CMultiLineEdit& edit = AddEdit(u"Notes");
  CView& elsewhere = *AddProbe("elsewhere", 500).GetView();
  Start();
  const SkColor normal = PixelAt(300, 300);
  machine.screen->SavePng("multi_line_edit_normal");
  focus.SetFocus(edit.GetView());
  const SkColor focused = PixelAt(300, 300);
  focus.SetFocus(&elsewhere);
  edit.SetState(WidgetState::Disabled);
  const SkColor disabled = PixelAt(300, 300);
  machine.screen->SavePng("multi_line_edit_disabled");
  EXPECT_EQ(normal, 0xff202c36);
  EXPECT_EQ(focused, 0xff1d4650);
  EXPECT_EQ(disabled, 0xff181e24);
}

}  // namespace

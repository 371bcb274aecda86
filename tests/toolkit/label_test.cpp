#include "toolkit/widgets/label.h"

#include "tests/toolkit/editor_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using LabelTest = EditorTest;

constexpr SkColor kPanel = 0xff1a2630;
constexpr SkColor kAccent = 0xff1cecfe;
constexpr SkColor kHover = 0xff24404c;
constexpr SkColor kGreyed = 0xff30363c;

constexpr PropertyRecord kLook[] = {
    {Property::TextColor, 0xffd8e0e8},
    {Property::FocusedTextColor, 0xff101820},
    {Property::FocusedBackground, kAccent},
    {Property::HoverBackground, kHover},
    {Property::DisabledTextColor, 0xff707880},
    {Property::DisabledBackground, kGreyed},
    {Property::Height, 40},
};

TEST_F(LabelTest, ShowsTheValueInTheWordsOfItsKind) {
  auto& label = Add<CLabel>(SkIRect::MakeXYWH(20, 20, 300, 40), kLook);
  const CTextControl& text = label.GetTextControl();
  label.SetEditKind(ValueType::Signed8);
  label.SetDisplayValue(NumberValue<int8_t>(-5));
  EXPECT_EQ(text.GetText(), u"-5");
  label.SetDisplayValue({});
  EXPECT_EQ(text.GetText(), u"-5");
  // A value that has no text of the label's kind empties it.
  label.SetDisplayValue(std::u16string(u"not a number"));
  EXPECT_EQ(text.GetText(), u"");
  label.SetEditKind(ValueType::ReadOnlyText);
  label.SetDisplayValue(std::u16string(u"Processor"));
  EXPECT_EQ(text.GetText(), u"Processor");
  label.SetDisplayValue(std::u16string());
  EXPECT_EQ(text.GetText(), u"");
}

TEST_F(LabelTest, AutoHeightFitsTheTextAndKeepsTheFixedHeight) {
  constexpr PropertyRecord kAutoHeight[] = {{Property::AutoHeight, 1}, {Property::FixedHeight, 40}};
  auto& label = Add<CLabel>(SkIRect::MakeXYWH(20, 20, 300, 10), kAutoHeight);
  label.SetEditKind(ValueType::ReadOnlyText);
  CView& view = *label.GetView();
  const CView& text = label.GetTextView();

  label.SetDisplayValue(std::u16string(u"One line"));
  ASSERT_LT(text.GetHeight(), 40);
  EXPECT_EQ(view.GetHeight(), 40);

  label.SetDisplayValue(std::u16string(u"A text long enough that it wraps over three lines at the width of the label"));
  ASSERT_GT(text.GetHeight(), 60);
  EXPECT_EQ(view.GetHeight(), text.GetHeight() + 2 * label.frame.inset_y);

  label.SetDisplayValue(std::u16string());
  EXPECT_EQ(view.GetHeight(), 0);
}

// A page re-reads every row when it opens; a row whose text and state stay as they were is not drawn again.
TEST_F(LabelTest, TheSameTextAndStateAgainKeepItsPicture) {
  auto& label = Add<CLabel>(SkIRect::MakeXYWH(20, 20, 300, 40), kLook);
  label.SetEditKind(ValueType::ReadOnlyText);
  label.SetDisplayValue(std::u16string(u"Boot priority"));
  Start();
  PixelAt(0, 0);
  const CView& text = label.GetTextView();
  ASSERT_FALSE(text.NeedsRender());
  ASSERT_FALSE(label.GetView()->NeedsRender());

  label.SetDisplayValue(std::u16string(u"Boot priority"));
  label.SetState(WidgetState::Normal);
  EXPECT_FALSE(text.NeedsRender());
  EXPECT_FALSE(label.GetView()->NeedsRender());

  label.SetDisplayValue(std::u16string(u"Boot order"));
  EXPECT_EQ(label.GetTextControl().GetText(), u"Boot order");
  EXPECT_TRUE(text.NeedsRender());
  label.SetState(WidgetState::Disabled);
  EXPECT_TRUE(label.GetView()->NeedsRender());
  label.SetState(WidgetState::Hidden);
  EXPECT_FALSE(label.GetView()->IsVisible());
  label.SetState(WidgetState::Hidden);
  label.GetView()->SetVisible(true);
  // Shown by someone else, it hides again at its own state.
  label.SetState(WidgetState::Hidden);
  EXPECT_FALSE(label.GetView()->IsVisible());
}

TEST_F(LabelTest, ClickIsToldUnlessDisabledAndEachStateHasItsColours) {
  auto& label = Add<CLabel>(SkIRect::MakeXYWH(20, 20, 300, 40), kLook);
  label.SetEditKind(ValueType::ReadOnlyText);
  label.SetDisplayValue(std::u16string(u"Boot priority"));
  Screen().SetBackgroundColor(kPanel);
  focus.SetFocus(AddProbe("elsewhere", 500).GetView());
  Start();
  EXPECT_EQ(PixelAt(300, 25), kPanel);
  machine.screen->SavePng("label_normal");

  machine.pointer->MoveTo({300, 30});
  Settle();
  EXPECT_EQ(PixelAt(300, 25), kHover);
  machine.screen->SavePng("label_hover");

  ClickAt({300, 30});
  EXPECT_THAT(owner.Types(), ElementsAre(WidgetEventType::LabelClicked));
  machine.pointer->MoveTo({550, 50});
  Settle();
  EXPECT_EQ(PixelAt(300, 25), kAccent);
  machine.screen->SavePng("label_focused");

  owner.heard.clear();
  label.SetState(WidgetState::Disabled);
  ClickAt({300, 30});
  EXPECT_THAT(owner.heard, IsEmpty());
  EXPECT_EQ(PixelAt(300, 25), kGreyed);
  machine.screen->SavePng("label_disabled");
}

TEST_F(LabelTest, ATextWithABackgroundOfItsOwnStillShowsHoverAndFocus) {
  constexpr SkColor kRow = 0xff202c36;
  std::vector<PropertyRecord> look(std::begin(kLook), std::end(kLook));
  look.push_back({Property::Background, kRow});
  auto& label = Add<CLabel>(SkIRect::MakeXYWH(20, 20, 300, 40), look);
  label.SetEditKind(ValueType::ReadOnlyText);
  label.SetDisplayValue(std::u16string(u"Boot priority"));
  focus.SetFocus(AddProbe("elsewhere", 500).GetView());
  Start();
  EXPECT_EQ(PixelAt(300, 25), kRow);
  machine.pointer->MoveTo({300, 30});
  Settle();
  EXPECT_EQ(PixelAt(300, 25), kHover);
  machine.pointer->MoveTo({550, 50});
  focus.SetFocus(label.GetView());
  Settle();
  EXPECT_EQ(PixelAt(300, 25), kAccent);
  focus.SetFocus(AddProbe("again elsewhere", 500).GetView());
  Settle();
  EXPECT_EQ(PixelAt(300, 25), kRow);
}

}  // namespace

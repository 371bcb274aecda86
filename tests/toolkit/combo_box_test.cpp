#include "toolkit/widgets/combo_box.h"

#include "tests/toolkit/option_fixture.h"
#include "toolkit/containers/page_container.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using ComboBoxTest = OptionTest;

const CView& ListView(const CComboBox& combo) { return *combo.GetList().GetView(); }

TEST_F(ComboBoxTest, OpensDownwardsWithTenRowsAndChoosesByKeyOrPointer) {
  OpenPictures();
  CComboBox& combo = AddCombo({40, 40}, Numbered(15), 2);
  focus.SetFocus(combo.GetView());
  Start();
  EXPECT_EQ(combo.GetFaceText(), u"Option 2");
  SCOPED_TRACE(machine.screen->SavePng("combo_closed"));

  ClickAt(MiddleOf(*combo.GetView()));
  ASSERT_TRUE(combo.IsOpen());
  EXPECT_FALSE(gPageAnimationIdle);
  const CDropDownList& list = combo.GetList();
  EXPECT_GT(ListView(combo).GetAbsoluteY(), combo.GetView()->GetRect().bottom());
  EXPECT_EQ(list.GetVisibleRows(), 10);
  EXPECT_TRUE(InSight(list, 9));
  EXPECT_FALSE(InSight(list, 10));
  EXPECT_TRUE(list.RowAt(2)->IsFocused());
  SCOPED_TRACE(machine.screen->SavePng("combo_open_downwards"));

  Press(sim::key::kPageDown);
  Press(sim::key::kEnter);
  EXPECT_THAT(owner.Take(), ElementsAre("9=14"));
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_TRUE(gPageAnimationIdle);
  EXPECT_EQ(combo.GetFaceText(), u"Option 14");

  Press(sim::key::kEnter);  // The choice is in sight as the list opens.
  EXPECT_TRUE(InSight(list, 14));
  ClickAt(MiddleOf(*list.RowAt(12)->GetView()));
  EXPECT_THAT(owner.Take(), ElementsAre("9=12"));
  EXPECT_FALSE(combo.IsOpen());

  // Esc changes nothing, and Left closes as well.
  for (const sim::Key closing : {sim::key::kEscape, sim::key::kLeft}) {
    Press(sim::key::kEnter);
    Press(sim::key::kUp);
    Press(closing);
    EXPECT_FALSE(combo.IsOpen());
    EXPECT_THAT(owner.Take(), IsEmpty());
    EXPECT_EQ(combo.GetFaceText(), u"Option 12");
    EXPECT_EQ(list.GetSelected(), 12);
  }
}

TEST_F(ComboBoxTest, PlusAndMinusChooseAtOnceWithoutOpening) {
  CComboBox& combo = AddCombo({40, 40}, Numbered(15), 12);
  focus.SetFocus(combo.GetView());
  Start();
  Press(u'+');
  EXPECT_THAT(owner.Take(), ElementsAre("9=13"));
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_EQ(combo.GetFaceText(), u"Option 13");
  Press(u'-');
  Press(u'-');
  EXPECT_THAT(owner.Take(), ElementsAre("9=12", "9=11"));
  // Keys that the box has no use for go to the page.
  Press(sim::key::kDown);
  EXPECT_THAT(owner.Take(), IsEmpty());
}

TEST_F(ComboBoxTest, OpensUpwardsWhereThePageEndsBelowIt) {
  OpenPictures();
  auto& page = AddControl<CPageContainer>(Root());
  page.GetView()->SetBounds(0, 0, 640, 480);
  CComboBox& combo = AddCombo({40, 400}, Numbered(6), 1, *page.GetView());
  focus.SetFocus(combo.GetView());
  Start();
  Press(sim::key::kEnter);
  ASSERT_TRUE(combo.IsOpen());
  const SkIRect list = ListView(combo).GetRect();
  EXPECT_LE(list.bottom(), combo.GetView()->GetAbsoluteY());
  EXPECT_GE(list.top(), 0);
  SCOPED_TRACE(machine.screen->SavePng("combo_open_upwards"));
  ClickAt(MiddleOf(*combo.GetList().RowAt(4)->GetView()));
  EXPECT_THAT(owner.Take(), ElementsAre("9=4"));

  combo.opens_upwards = false;
  Press(sim::key::kEnter);
  EXPECT_GT(ListView(combo).GetAbsoluteY(), combo.GetView()->GetAbsoluteY());
}

TEST_F(ComboBoxTest, ReleaseOutsideTheRowsOrLosingTheFocusCloses) {
  CComboBox& combo = AddCombo({40, 40}, Numbered(4));
  CView& other = *AddProbe("other", 500).GetView();
  Start();
  ClickAt(MiddleOf(*combo.GetArrowButton().GetView()));
  ASSERT_TRUE(combo.IsOpen());
  EXPECT_EQ(focus.GetFocus(), combo.GetView());
  ClickAt(MiddleOf(*combo.GetArrowButton().GetView()));
  EXPECT_FALSE(combo.IsOpen());

  ClickAt(MiddleOf(*combo.GetView()));
  ClickAt({300, 300});
  EXPECT_FALSE(combo.IsOpen());
  ClickAt(MiddleOf(*combo.GetView()));
  focus.SetFocus(&other);
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_TRUE(gPageAnimationIdle);
  // A box that is hidden takes its list with it, and lets the page refresh again.
  focus.SetFocus(combo.GetView());
  ClickAt(MiddleOf(*combo.GetView()));
  ASSERT_TRUE(combo.IsOpen());
  combo.SetState(WidgetState::Hidden);
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_TRUE(gPageAnimationIdle);
  EXPECT_FALSE(ListView(combo).IsVisible());
  EXPECT_THAT(owner.Take(), IsEmpty());

  // So does a box that goes with its page while it is open.
  CComboBox& doomed = AddCombo({40, 200}, Numbered(4));
  const Weak<CView> doomed_view = doomed.GetView();
  focus.SetFocus(doomed_view);
  Press(sim::key::kEnter);
  ASSERT_FALSE(gPageAnimationIdle);
  Root().RemoveChild(*doomed.GetView());
  ASSERT_EQ(doomed_view, nullptr);
  EXPECT_TRUE(gPageAnimationIdle);
}

// Three options whose last is a marker: "[:", the mode letter, the length in two digits, the colour letter, and the
// face text after "]".
TEST_F(ComboBoxTest, MarkerAndColouredOptionsDecideTheFace) {
  OpenPictures();
  const struct {
    std::u16string_view third;
    std::u16string_view face;
    SkColor color;
    bool marker;
  } cases[] = {
      {u"[:F 04 R    ]TenLetters", u"TenL", 0xffff0037, true},
      {u"[:F 20 W    ]Cut", u"Cut", SK_ColorWHITE, true},  // A length beyond the text ends with it.
      {u"[:N 04 R    ]TenLetters", u"Normal", 0xffd6e3ea, false},
      {u"Plain third", u"Normal", 0xffd6e3ea, false},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.third.begin(), c.third.end()));
    CComboBox& combo = AddCombo({40, 40}, {.texts = {u"Normal", u"Other", std::u16string(c.third)}});
    Settle();
    EXPECT_EQ(combo.GetFaceText(), c.face);
    EXPECT_EQ(combo.GetTextView().GetForegroundColor(), c.color);
    EXPECT_EQ(combo.InMarkerMode(), c.marker);
    EXPECT_EQ(combo.GetArrowButton().GetView()->IsVisible(), !c.marker);
    EXPECT_EQ(combo.GetView()->HasFrameBorder(), !c.marker);
    if (c.color == 0xffff0037) SCOPED_TRACE(machine.screen->SavePng("combo_marker"));
    Root().RemoveChild(*combo.GetView());
  }

  // Coloured options colour the box, in lists of three too, and a plain choice afterwards has the page's colours.
  CComboBox& combo = AddCombo({40, 40}, {.texts = {u"[:C 03 FFFFE000 FF402000 Hot", u"Cold", u"Warm"}});
  Settle();
  EXPECT_EQ(combo.GetFaceText(), u"Hot");
  EXPECT_EQ(combo.GetTextView().GetForegroundColor(), 0xffffe000u);
  EXPECT_EQ(PixelAt(combo.GetView()->GetRect().right() - 60, combo.GetView()->GetRect().centerY()), 0xff402000u);
  SCOPED_TRACE(machine.screen->SavePng("combo_coloured"));
  combo.SetDisplayValue(NumberValue(1));
  Settle();
  EXPECT_EQ(combo.GetFaceText(), u"Cold");
  EXPECT_EQ(combo.GetTextView().GetForegroundColor(), 0xffd6e3eau);
  EXPECT_EQ(PixelAt(combo.GetView()->GetRect().right() - 60, combo.GetView()->GetRect().centerY()), 0xff17232bu);
}

TEST_F(ComboBoxTest, AValueWithoutAnOptionShowsNothing) {
  CComboBox& combo = AddCombo({40, 40}, {.texts = {u"First", u"", u"Third", u"Fourth"}});
  Settle();
  ASSERT_EQ(combo.GetTextControl().GetText(), u"First");
  for (const int index : {1, 9}) {
    combo.SetDisplayValue(NumberValue(0));
    combo.SetDisplayValue(NumberValue(index));
    EXPECT_EQ(combo.GetTextControl().GetText(), u"") << index;
  }
  OptionList faced = Numbered(4);
  faced.face_text = u"Fixed";
  combo.SetValue(faced);
  combo.SetDisplayValue(NumberValue(3));
  EXPECT_EQ(combo.GetTextControl().GetText(), u"Fixed");

  // A box that has no options yet is drawn, and opened, empty.
  CComboBox& bare = AddCombo({40, 120}, {});
  Settle();
  EXPECT_EQ(bare.GetTextControl().GetText(), u"");
  bare.OpenList();
  Settle();
  EXPECT_EQ(bare.GetList().Count(), 0u);
}

TEST_F(ComboBoxTest, FocusHoverAndDisabledEachLookTheirOwn) {
  OpenPictures();
  CComboBox& combo = AddCombo({40, 40}, Numbered(3), 1);
  AddCombo({40, 120}, Numbered(3), 2);
  Start();
  const SkIRect box = combo.GetView()->GetRect();
  const auto edge = [&] { return PixelAt(box.left() + 200, box.top() + 8); };  // The fill, between text and arrow.
  const auto arrow = [&] { return combo.GetArrowButton().GetLabelView().GetBackgroundImage(); };
  const SkColor normal = edge();
  const SkBitmap* normal_arrow = arrow();
  EXPECT_NE(normal_arrow, nullptr);

  focus.SetFocus(combo.GetView());
  Settle();
  EXPECT_EQ(edge(), 0xff1b3440u);
  EXPECT_NE(arrow(), normal_arrow);
  SCOPED_TRACE(machine.screen->SavePng("combo_focused"));
  focus.KillFocus(*combo.GetView());
  Settle();
  EXPECT_EQ(arrow(), normal_arrow);

  const SkIPoint on_arrow = MiddleOf(*combo.GetArrowButton().GetView());
  machine.pointer->MoveTo({on_arrow.x(), on_arrow.y()});
  Settle();
  EXPECT_NE(edge(), normal);
  EXPECT_NE(arrow(), normal_arrow);
  SCOPED_TRACE(machine.screen->SavePng("combo_hovered"));
  machine.pointer->MoveTo({600, 400});
  Settle();
  EXPECT_EQ(edge(), normal);

  combo.SetState(WidgetState::Disabled);
  Settle();
  EXPECT_NE(edge(), normal);
  EXPECT_NE(arrow(), normal_arrow);
  EXPECT_EQ(combo.GetTextView().GetForegroundColor(), 0xff5a6770u);
  SCOPED_TRACE(machine.screen->SavePng("combo_disabled"));
  ClickAt(MiddleOf(*combo.GetView()));
  EXPECT_FALSE(combo.IsOpen());
}

}  // namespace

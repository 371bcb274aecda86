#include "toolkit/widgets/drop_down_list.h"

#include "tests/toolkit/option_fixture.h"
#include "toolkit/host.h"

// The list's calls to the setup's option dialog come here.
extern "C" bool __real__Z16TakeOptionChoicet(UINT16 index);
extern "C" bool __wrap__Z16TakeOptionChoicet(UINT16 index) {
  if (!OptionDialog::waiting) return __real__Z16TakeOptionChoicet(index);
  OptionDialog::choice = index;
  return true;
}

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using DropDownListTest = OptionTest;

const SkIRect kBounds = SkIRect::MakeXYWH(100, 40, 240, 0);

TEST_F(DropDownListTest, FifteenOptionsShowTenRowsAndPageThroughTheRest) {
  CDropDownList& list = AddList(kBounds, Numbered(15));
  focus.SetFocus(list.GetView());
  Start();
  ASSERT_EQ(list.Count(), 15u);
  EXPECT_EQ(list.GetVisibleRows(), 10);
  const int row_height = list.RowAt(0)->GetTextView().GetHeight();
  EXPECT_EQ(list.GetView()->GetHeight(), 10 * row_height + 8);
  EXPECT_TRUE(InSight(list, 9));
  EXPECT_FALSE(InSight(list, 10));
  SCOPED_TRACE(machine.screen->SavePng("drop_down_list"));

  Press(sim::key::kPageDown);  // Row 10 is the first out of sight: 10 + 10 - 1, cut to the last.
  EXPECT_EQ(list.GetHighlight(), 14);
  EXPECT_TRUE(InSight(list, 14));
  EXPECT_FALSE(InSight(list, 4));
  Press(sim::key::kPageUp);
  EXPECT_EQ(list.GetHighlight(), 0);
  EXPECT_TRUE(InSight(list, 0));
  for (int i = 0; i < 11; ++i) Press(sim::key::kDown);
  EXPECT_EQ(list.GetHighlight(), 11);
  EXPECT_TRUE(InSight(list, 11));
  Press(sim::key::kEnd);
  EXPECT_EQ(list.GetHighlight(), 14);
  Press(sim::key::kDown);
  EXPECT_EQ(list.GetHighlight(), 14);
  Press(sim::key::kHome);
  EXPECT_EQ(list.GetHighlight(), 0);
  EXPECT_TRUE(InSight(list, 0));
  Press(sim::key::kUp);
  EXPECT_EQ(list.GetHighlight(), 0);
  EXPECT_THAT(owner.Take(), IsEmpty());
}

TEST_F(DropDownListTest, KeysAndClicksChooseStepAndCancel) {
  CDropDownList& list = AddList(kBounds, Numbered(4), 2);
  focus.SetFocus(list.GetView());
  Start();
  EXPECT_EQ(list.GetHighlight(), 2);
  Press(sim::key::kDown);
  Press(sim::key::kEnter);
  EXPECT_THAT(owner.Take(), ElementsAre("9=3"));
  Press(u'+');  // From the last to the first.
  Press(u'-');
  Press(u'-');
  EXPECT_THAT(owner.Take(), ElementsAre("9=0", "9=3", "9=2"));
  EXPECT_EQ(list.GetSelected(), 2);
  // '+' and '-' leave a list that can take the focus as it was, so it still answers.
  Press(sim::key::kUp);
  Press(sim::key::kEscape);
  EXPECT_THAT(owner.Take(), ElementsAre("13"));
  EXPECT_EQ(list.GetHighlight(), 2);
  ClickAt(MiddleOf(*list.RowAt(0)->GetView()));
  EXPECT_THAT(owner.Take(), ElementsAre("9=0"));
  EXPECT_TRUE(list.RowAt(0)->IsFocused());
  EXPECT_FALSE(list.RowAt(2)->IsFocused());
}

TEST_F(DropDownListTest, AMarkerAsTheThirdOptionIsNotListed) {
  OptionList options{.texts = {u"Auto", u"Manual", u"[:X 04 R    ]Fixed face"}};
  CDropDownList& list = AddList(kBounds, options, 1);
  focus.SetFocus(list.GetView());
  Start();
  EXPECT_EQ(list.Count(), 2u);
  Press(u'+');
  EXPECT_THAT(owner.Take(), ElementsAre("9=0"));
  Press(sim::key::kEnd);
  EXPECT_EQ(list.GetHighlight(), 1);
  // Even where only one of the two is in sight, the page keys leave the pair alone.
  list.GetView()->SetHeight(list.RowAt(0)->GetTextView().GetHeight() + 8);
  Press(sim::key::kHome);
  Press(sim::key::kPageDown);
  EXPECT_EQ(list.GetHighlight(), 0);
  Press(sim::key::kEnd);
  Press(sim::key::kPageUp);
  EXPECT_EQ(list.GetHighlight(), 1);
}

TEST_F(DropDownListTest, ColouredOptionsShowTheirNameInTheirColours) {
  const struct {
    std::u16string_view text;
    std::u16string_view shown;
    SkColor text_color;
    SkColor background;
  } cases[] = {
      {u"[:C 05 FFFF0000 FF203040 Hello", u"Hello", 0xffff0000, 0xff203040},
      {u"[:C|0A|FF00FF00|FF102030|Short", u"Short", 0xff00ff00, 0xff102030},  // The name ends with the text.
      {u"[:C 05 ffff0000 FF0000G0 Lower", u"Lower", 0, 0xff000000},           // Only upper-case digits count.
      {u"[:C 05 FFFF0000 FF00", u"[:C 05 FFFF0000 FF00", 0, 0},               // Too short for its colours.
  };
  OptionList options;
  for (const auto& c : cases) options.texts.emplace_back(c.text);
  CDropDownList& list = AddList(kBounds, options);
  Start();
  SCOPED_TRACE(machine.screen->SavePng("drop_down_list_coloured"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const COptionItem& row = *list.RowAt(i);
    EXPECT_EQ(row.GetText(), cases[i].shown);
    if (cases[i].text_color != 0) EXPECT_EQ(row.GetTextView().GetForegroundColor(), cases[i].text_color);
    if (cases[i].background != 0) EXPECT_EQ(row.GetView()->GetBackgroundColor(), cases[i].background);
  }
  const SkIRect first = list.RowAt(0)->GetView()->GetRect();
  EXPECT_EQ(PixelAt(first.right() - 20, first.centerY()), 0xff203040u);

  // A row that is used again for a plain option loses the colours.
  list.SetValue(Numbered(2));
  EXPECT_NE(list.RowAt(0)->GetTextView().GetForegroundColor(), 0xffff0000u);
}

TEST_F(DropDownListTest, FewerOptionsTakeTheSurplusRowsAndTheChoiceWithThem) {
  CDropDownList& list = AddList(kBounds, Numbered(5), 4);
  focus.SetFocus(list.GetView());
  Start();
  const SkIPoint last_row = MiddleOf(*list.RowAt(4)->GetView());
  list.SetValue(Numbered(2));
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetContentView()->Children().size(), 2u);
  EXPECT_LT(list.GetHighlight(), 2);
  EXPECT_LT(list.GetSelected(), 2);
  ClickAt(last_row);
  Press(sim::key::kEnter);
  EXPECT_THAT(owner.Take(), ElementsAre("9=1"));

  list.SetValue(OptionList{});
  for (const sim::Key key : {sim::key::kHome, sim::key::kEnd, sim::key::kEnter, sim::Key(u'+'), sim::Key(u'-')}) {
    Press(key);
  }
  EXPECT_THAT(owner.Take(), IsEmpty());
}

TEST_F(DropDownListTest, AListOfFixedHeightKeepsItWhenItsOptionsChange) {
  constexpr PropertyRecord kFixed[] = {{Property::ListContentAutoHeight, 0}};
  CDropDownList& list = AddList(kBounds, Numbered(3));
  list.ApplyProperties(kFixed);
  const int height = list.GetView()->GetHeight();
  for (const int count : {5, 2, 15}) {
    list.SetValue(Numbered(count));
    EXPECT_EQ(list.GetView()->GetHeight(), height) << count << " options";
  }
}

TEST_F(DropDownListTest, ModalOptionDialogTakesTheChoiceAndEndsItsLoop) {
  CDropDownList& list = AddList(kBounds, Numbered(3));
  Probe& opener = AddProbe("opener", 500);
  opener.uses_keys = true;
  bool loop_ended = false;
  opener.reactions["key"] = [&] {
    OptionDialog::waiting = true;
    application.RunModalLoop();
    OptionDialog::waiting = false;
    loop_ended = true;
  };
  focus.SetFocus(opener.GetView());
  Start();
  Press(sim::key::kEnter);
  ASSERT_FALSE(loop_ended);
  ClickAt(MiddleOf(*list.RowAt(2)->GetView()));
  EXPECT_TRUE(loop_ended);
  EXPECT_EQ(OptionDialog::choice, 2);
  EXPECT_THAT(owner.Take(), IsEmpty());
}

TEST_F(DropDownListTest, ReleaseOutsideCancelsOnlyWhenAsked) {
  CDropDownList& list = AddList(kBounds, Numbered(3));
  focus.SetFocus(list.GetView());
  Start();
  ClickAt({500, 400});
  EXPECT_THAT(owner.Take(), IsEmpty());
  list.report_outside_release = true;
  focus.SetFocus(list.GetView());
  ClickAt({500, 400});
  EXPECT_THAT(owner.Take(), ElementsAre("13"));
}

// The highlight is the list's affair: the page around it hears only of the list's own focus.
TEST_F(DropDownListTest, MovingTheHighlightTellsNoContainer) {
  struct Page : CControl {
    using CControl::CControl;
    void OnCommand(uint32_t code) override { commands.push_back(code); }
    std::vector<uint32_t> commands;
  };
  auto& page = AddControl<Page>(Root());
  page.GetView()->SetBounds(0, 0, 640, 480);
  CDropDownList& list = AddList(kBounds, Numbered(4));
  page.GetView()->AppendChild(*list.GetView());
  focus.SetFocus(list.GetView());
  Start();
  for (const sim::Key key : {sim::key::kDown, sim::key::kDown, sim::key::kUp, sim::key::kEnd}) Press(key);
  EXPECT_EQ(list.GetHighlight(), 3);
  EXPECT_THAT(page.commands, ElementsAre(command::kFocusIn));
}

// A row that a page places by itself is a widget of its own: it takes the focus as others do and Enter activates it.
TEST_F(DropDownListTest, StandaloneOptionItemActivatesByEnterAndLetsTabPass) {
  struct Page : Probe {
    using Probe::Probe;
    void OnCommand(uint32_t code) override { commands.push_back(code); }
    std::vector<uint32_t> commands;
  };
  auto& page = AddControl<Page>(Root(), "page", log);
  page.GetView()->SetBounds(0, 0, 640, 480);
  auto& item = AddControl<CStandaloneOptionItem>(*page.GetView(), 200);
  std::vector<uint32_t> activations;
  struct Target : CWidget {
    using CWidget::CWidget;
    std::vector<uint32_t>* seen;
  };
  auto& target = AddControl<Target>(Root());
  target.seen = &activations;
  const Ref delegate = new CClickDelegate(
      target, [](CWidget& owner, uint32_t index) { static_cast<Target&>(owner).seen->push_back(index); });
  item.SetActivationTarget(*delegate, 7);
  item.SetEditKind(ValueType::Text);
  item.SetDisplayValue(std::u16string(u"Alone"));
  item.GetView()->SetTop(100);
  application.RegisterFocusable(*item.GetView(), true);
  Start();
  focus.SetFocus(item.GetView());
  Settle();
  EXPECT_THAT(page.commands, ElementsAre(command::kFocusIn));
  EXPECT_THAT(Press(sim::key::kEnter), IsEmpty());
  EXPECT_THAT(Press(sim::key::kTab), ElementsAre("page key"));
  EXPECT_THAT(activations, ElementsAre(7u));
  ClickAt(MiddleOf(*item.GetView()));
  EXPECT_THAT(activations, ElementsAre(7u, 7u));
}

}  // namespace

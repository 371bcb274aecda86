/*
 * Drives a scrolling list with keys, pointer and commands, and checks which row has the focus and
 * how far the content has moved. The frame stands still while the content view slides inside it,
 * so the content's top runs from 0 down to frame height minus content height. With the usual 400
 * pixel frame and 20 rows of 40 the limit is 400 - 800 = -400. AddList fills `rows` across lists,
 * and FocusedRow gives an index into it.
 */
#include "toolkit/containers/vertical_list_container.h"

#include "tests/toolkit/list_fixture.h"
#include "toolkit/core/screen_scale.h"

namespace {

using testing::ElementsAre;
using VerticalListTest = ListTest;

// Stands in for the page around the lists and records the commands that get as far as it.
struct Container : CControl {
  using CControl::CControl;
  void OnCommand(uint32_t code) override { commands.push_back(code); }
  std::vector<uint32_t> commands;
};

// Whether the row lies wholly inside the list's client view.
testing::AssertionResult InSight(const CVerticalListContainer& list, const Row& row) {
  const SkIRect client = list.GetClientView().GetRect();
  const SkIRect place = row.GetView()->GetRect();
  if (client.contains(place)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "row at " << place.top() << ".." << place.bottom() << ", list at "
                                     << client.top() << ".." << client.bottom();
}

TEST_F(VerticalListTest, ArrowsHomeAndEndKeepTheFocusedItemInSight) {
  auto& list = AddList(20);
  CView& content = *list.GetContentView();
  Start();
  focus.SetFocus(rows[0]->GetView());
  Settle();
  // Up from row 19 leaves the content at -400, since row 18 is already in sight there. The list
  // scrolls only when the focused row would be cut off.
  const struct {
    sim::Key key;
    int focused;
    int content_top;
  } steps[] = {
      {sim::key::kDown, 1, 0}, {sim::key::kEnd, 19, -400}, {sim::key::kUp, 18, -400},
      {sim::key::kHome, 0, 0}, {sim::key::kUp, 0, 0},  // Up on the first item goes home.
      {sim::key::kDown, 1, 0},
  };
  for (const auto& [key, focused, content_top] : steps) {
    Press(key);
    EXPECT_EQ(FocusedRow(), focused);
    EXPECT_EQ(content.GetTop(), content_top);
  }
  // The last step above left the focus on row 1, so the first press here must reach row 2.
  for (int i = 2; i < 20; ++i) {
    Press(sim::key::kDown);
    ASSERT_EQ(FocusedRow(), i);
    EXPECT_TRUE(InSight(list, *rows[i]));
  }
  EXPECT_EQ(content.GetTop(), -400);
  Press(sim::key::kDown);  // Past the last one, as End.
  EXPECT_EQ(FocusedRow(), 19);
  for (int i = 18; i >= 0; --i) {
    Press(sim::key::kUp);
    ASSERT_EQ(FocusedRow(), i);
    EXPECT_TRUE(InSight(list, *rows[i]));
  }
}

TEST_F(VerticalListTest, ArrowsSkipWhatCannotTakeTheFocus) {
  AddList(6);
  rows[1]->SetState(WidgetState::Disabled);
  rows[2]->SetState(WidgetState::Hidden);
  Start();
  focus.SetFocus(rows[0]->GetView());
  Press(sim::key::kDown);
  EXPECT_EQ(FocusedRow(), 3);
  Press(sim::key::kUp);
  EXPECT_EQ(FocusedRow(), 0);
}

// Rows that leave the keys to the list, which then has the last word: the page around it must not move the focus a
// second time.
TEST_F(VerticalListTest, KeysThatReachTheListGoNoFurther) {
  // Refuses keys, so that they pass from the row to the list and, if the list refuses them too, on
  // to the page.
  struct Mute : Row {
    using Row::Row;
    bool OnKey(KeyAction) override { return false; }
  };
  Probe& page = AddProbe("page", 0);
  page.GetView()->SetBounds(0, 0, 640, 480);
  page.uses_keys = true;
  auto& list = AddList(0, 40, *page.GetView());
  for (int i = 0; i < 3; ++i) {
    auto& row = AddControl<Mute>(*list.GetContentView(), u"Row", 40);
    row.GetView()->SetWidth(300);
    application.RegisterFocusable(*row.GetView(), true);
    rows.push_back(&row);
  }
  Start();
  focus.SetFocus(rows[1]->GetView());
  Settle();
  for (const auto& [key, focused] : {std::pair{sim::key::kUp, 0}, {sim::key::kDown, 1}, {sim::key::kEnd, 2}}) {
    // Press returns what was logged during the key. An empty log means that the page, which does
    // use keys, was not offered this one.
    EXPECT_THAT(Press(key), testing::IsEmpty());
    EXPECT_EQ(FocusedRow(), focused);
  }
  // Enter is not a navigation key for the list, so it does reach the page.
  EXPECT_THAT(Press(sim::key::kEnter), ElementsAre("page key"));
}

TEST_F(VerticalListTest, PagesScrollByWhatIsInSight) {
  auto& list = AddList(25, 48);  // 1200 pixels; the list shows 8 rows and a third.
  CView& content = *list.GetContentView();
  Start();
  focus.SetFocus(rows[0]->GetView());
  Settle();
  // The row that straddles the bottom edge is the first of the next page.
  const struct {
    sim::Key key;
    int content_top;
    int focused;
  } steps[] = {
      {sim::key::kPageDown, -384, 8},  {sim::key::kPageDown, -768, 16},
      {sim::key::kPageDown, -800, 17},  // Near the end the content's bottom meets the frame's.
      {sim::key::kPageDown, -800, 17}, {sim::key::kPageUp, -416, 9},  // The row across the top edge stays in sight.
      {sim::key::kPageUp, -32, 1},     {sim::key::kPageUp, 0, 0},
      {sim::key::kPageUp, 0, 0},
  };
  // Down from 0, row 8 (384 to 432) crosses the edge at 400 and becomes the top row. At -800 row
  // 16 (768 to 816) is cut at the top, so row 17 gets the focus. Up from there puts the end of row
  // 16 at the bottom: 400 - 816 = -416, where row 9 is the first whole row.
  for (const auto& [key, content_top, focused] : steps) {
    Press(key);
    EXPECT_EQ(content.GetTop(), content_top);
    EXPECT_EQ(FocusedRow(), focused);
  }
}

TEST_F(VerticalListTest, ListThatFitsOrHasNoFocusIgnoresTheKeys) {
  auto& short_list = AddList(3);
  for (const KeyAction key : {KeyAction::PageDown, KeyAction::PageUp, KeyAction::Up, KeyAction::Down}) {
    // Navigation keys count as used even when there is nothing to move, while Enter below is
    // refused.
    EXPECT_TRUE(short_list.OnKey(key));
    EXPECT_EQ(short_list.GetContentView()->GetTop(), 0);
    EXPECT_EQ(focus.GetFocus(), nullptr);
  }
  EXPECT_FALSE(short_list.OnKey(KeyAction::Enter));
}

TEST_F(VerticalListTest, RevealingTheEndLeavesTheFocusWhereItIs) {
  auto& list = AddList(20);
  EventLog seen;
  rows[19]->on_focus = [&] { seen.push_back("in"); };
  rows[19]->on_blur = [&] { seen.push_back("out"); };
  Start();
  focus.SetFocus(rows[0]->GetView());
  // The last row gets the focus just long enough to be scrolled into view, and then row 0 has it
  // back. Row 19 therefore sees one "in" and one "out".
  list.OnKey(kRevealListEnd);
  Settle(200ms);
  EXPECT_EQ(list.GetContentView()->GetTop(), -400);
  EXPECT_EQ(FocusedRow(), 0);
  EXPECT_THAT(seen, ElementsAre("in", "out"));
}

TEST_F(VerticalListTest, StartAndSpacingAreScaledAndSpacingIsTheScrollMargin) {
  // The scale is a global, so it is set back at the end of the test. Only EXPECT checks stand in
  // between, as a failed ASSERT would return early and leave it at 2 for later tests.
  gHorizontalScale = 2;
  auto& list = AddList(20);
  const PropertyRecord properties[] = {{kListStart, 5}, {kListSpacing, 3}};
  list.ApplyProperties(properties);
  EXPECT_EQ(rows[0]->GetView()->GetTop(), 10);
  // Scaled start, row height and scaled spacing: 10 + 40 + 6 = 56.
  EXPECT_EQ(rows[1]->GetView()->GetTop(), 56);
  Start();
  focus.SetFocus(rows[0]->GetView());
  Press(sim::key::kEnd);
  // The last row ends 3 pixels, scaled horizontally as End does, above the bottom.
  EXPECT_EQ(rows[19]->GetView()->GetRect().bottom(), list.GetClientView().GetRect().bottom() - 6);
  gHorizontalScale = 1;
}

TEST_F(VerticalListTest, PointerDragsAndFlingsTheList) {
  auto& list = AddList(40);
  CView& content = *list.GetContentView();
  Start();
  focus.SetFocus(rows[0]->GetView());
  // The pointer moves up by 300, and the content moves with it by the same amount.
  machine.pointer->Drag({200, 400}, {200, 100});
  Settle(1s);
  EXPECT_EQ(content.GetTop(), -300);
  machine.pointer->MoveTo({200, 400});
  machine.pointer->Press();
  Settle();
  // Moves in small steps and lets go without a pause, so that the release happens in motion and
  // the list runs on by itself.
  for (int y = 390; y >= 300; y -= 15) {
    machine.pointer->MoveTo({200, y});
    Settle();
  }
  machine.pointer->Release();
  Settle();
  const int released = content.GetTop();
  Settle(2s);
  EXPECT_LT(content.GetTop(), released - 50);
  // The run must end at the content's limit: 40 rows of 40 make 1600, in a frame of 400.
  EXPECT_GE(content.GetTop(), 400 - 1600);
  const int released_again = content.GetTop();
  // A click is no drag, and focuses the row.
  machine.pointer->Click({200, 60});
  Settle();
  EXPECT_GT(FocusedRow(), 0);
  EXPECT_EQ(content.GetTop(), released_again);
}

// As after a page's rows were remade, nothing has the focus: a click on a row still gives it the keys that follow.
TEST_F(VerticalListTest, ClickedRowTakesTheKeysThoughNothingHadTheFocus) {
  AddList(6);
  Start();
  focus.SetFocus(rows[1]->GetView());
  // Takes the focus away without giving it to another row.
  focus.KillFocus(*rows[1]->GetView());
  const SkIRect row = rows[3]->GetView()->GetRect();
  machine.pointer->Click({row.centerX(), row.centerY()});
  Settle();
  EXPECT_EQ(FocusedRow(), 3);
  Press(sim::key::kDown);
  EXPECT_EQ(FocusedRow(), 4);
}

TEST_F(VerticalListTest, CommandsRememberTheFocusReorderAndGoOn) {
  auto& outer = AddControl<Container>(Root());
  CView& page = *outer.GetView();
  page.SetBounds(0, 0, 640, 480);
  const Ref page_layout = new CVerticalLayout;
  page.SetLayout(page_layout);
  auto& first = AddList(2, 40, page);
  auto& second = AddList(2, 40, page);
  first.GetView()->SetHeight(100);
  second.GetView()->SetHeight(100);
  EXPECT_EQ(second.GetView()->GetTop(), 100);

  // Rows 0 and 1 belong to the first list, and 2 and 3 to the second, so it is the second list
  // that remembers this row.
  focus.SetFocus(rows[3]->GetView());
  EXPECT_EQ(second.GetView()->GetRememberedFocus(), rows[3]->GetView());
  EXPECT_EQ(gLastFocusView.Get(), second.GetView());

  std::reverse(page_layout->Items().begin(), page_layout->Items().end());
  // Bubbled from a row, the command has to climb past its list to the page, whose layout then
  // swaps the two lists.
  rows[0]->GetView()->BubbleCommand(command::kApplyOrder);
  EXPECT_EQ(first.GetView()->GetTop(), 100);
  EXPECT_EQ(second.GetView()->GetTop(), 0);

  // What the rows send beyond navigation stops at the scroll helper; the list passes on what it is sent.
  rows[0]->GetView()->BubbleCommand(command::kRepaint);
  first.GetView()->SendCommand(command::kRepaint);
  first.GetView()->SendCommand(command::kFocusOut);
  // One repaint is expected although two were sent: only the one sent to the list itself comes
  // through. The list does not pass on kFocusOut either.
  EXPECT_THAT(outer.commands, ElementsAre(command::kFocusIn, command::kApplyOrder, command::kRepaint));
}

TEST_F(VerticalListTest, FocusMarkFollowsTheRememberedItem) {
  auto& list = AddList(3);
  // With this option on, the mark has to leave the row that was remembered before as the next one
  // takes the focus.
  list.GetView()->Options().track_focus_entry = true;
  focus.SetFocus(rows[1]->GetView());
  EXPECT_TRUE(rows[1]->HasFocusMark());
  focus.SetFocus(rows[2]->GetView());
  EXPECT_FALSE(rows[1]->HasFocusMark());
  EXPECT_TRUE(rows[2]->HasFocusMark());
}

TEST_F(VerticalListTest, ShowsItsThumbAboveTheRows) {
  auto& list = AddList(30);
  list.GetContentView()->SetTop(-300);
  Start();
  focus.SetFocus(rows[9]->GetView());
  machine.pointer->MoveTo({200, 160});
  Settle();
  const auto thumb = list.GetScroller().ThumbRect();
  ASSERT_TRUE(thumb);
  // The content is 1200 high in a frame of 400, so the thumb starts at 300 * 400 / 1200 = 100 and
  // is 400 * 400 / 1200 high, 133.3 rounded up to 134.
  EXPECT_EQ(*thumb, SkIRect::MakeXYWH(290, 100, 3, 134));
  // The list starts at (100, 40), so this pixel is at (291, 150) within it, inside the thumb and
  // over a row. White there shows that the thumb is painted last.
  EXPECT_EQ(redraw.GetScreenBitmap().getColor(391, 40 + 150), SK_ColorWHITE);
  machine.screen->SavePng("list_with_thumb");
}

}  // namespace

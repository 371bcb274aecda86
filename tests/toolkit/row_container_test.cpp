/*
 * Checks a container that lays its items out in a row: which keys it handles itself, when its
 * highlight bar is lit, how it fits its height and how it applies a new order. Rows hold three
 * items, whose views the fixture or the page keeps for the checks. Keys and pointer moves go
 * through the simulated machine and are settled before anything is read. Commands that a row does
 * not use are caught by a CommandLog placed around it.
 */
#include "toolkit/containers/row_container.h"

#include "tests/toolkit/pages_fixture.h"
#include "toolkit/containers/vertical_layout.h"

namespace {

using testing::ElementsAre;

constexpr SkColor kFocusedBar = 0x551cecfe;
constexpr SkColor kHoverBar = 0x33ffffff;

class RowContainerTest : public PagesTest {
 protected:
  // Appends the views of three new items to items, so indexes count from the first row added since
  // the list was last cleared.
  CRowContainer& AddRow(CView& parent, RowMode mode, SkColor focused_bar = kFocusedBar) {
    auto& row = AddPage<CRowContainer>(parent, {{Property::RowMode, mode},
                                                {kRowMarginX, 10},
                                                {kRowMarginY, 6},
                                                {kRowSpacingX, 10},
                                                {Property::FocusedBackground, focused_bar},
                                                {Property::HoverBackground, kHoverBar}});
    row.GetView()->SetBounds(20, 100, 400, 52);
    for (int i = 0; i < 3; ++i) items.push_back(AddItem(row, 0).GetView());
    return row;
  }

  // Settles first, so the returned view is the one that has the focus after the key was handled.
  CView* Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
    return focus.GetFocus();
  }

  std::vector<CView*> items;
};

TEST_F(RowContainerTest, ModeDecidesWhetherArrowsAndTabMoveInsideTheRow) {
  // PassArrows leaves the focus where it is and hands the key up as a command. TabMoves goes round
  // inside the row, so Right from item 2 reaches item 0 and Left from item 0 reaches item 2; Down
  // still goes up.
  const struct {
    RowMode mode;
    size_t from;
    sim::Key key;
    size_t to;
    std::vector<uint32_t> passed_up;
  } cases[] = {
      {RowMode::PassArrows, 1, sim::key::kRight, 1, {command::kRight}},
      {RowMode::PassArrows, 1, sim::key::kLeft, 1, {command::kLeft}},
      {RowMode::PassArrows, 1, sim::key::kTab, 1, {command::kTab}},
      {RowMode::TabMoves, 2, sim::key::kRight, 0, {}},
      {RowMode::TabMoves, 0, sim::key::kLeft, 2, {}},
      {RowMode::TabMoves, 2, sim::key::kTab, 0, {}},
      {RowMode::TabMoves, 1, sim::key::kDown, 1, {command::kDown}},
  };
  Start();
  for (const auto& [mode, from, key, to, passed_up] : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " from " << from);
    auto& outer = AddControl<CommandLog>(Root());
    auto& row = AddRow(*outer.GetView(), mode);
    focus.SetFocus(items[from]);
    // Cleared after the focus is set, so that only commands caused by the key are compared.
    outer.commands.clear();
    EXPECT_EQ(Press(key), items[to]);
    EXPECT_EQ(outer.Moves(), passed_up);
    Remove(row);
    Remove(outer);
    // These pointers belong to the row just removed. Left in place, they would also shift the
    // indexes of the next case.
    items.clear();
  }
}

TEST_F(RowContainerTest, LightsUpWhileItHasTheFocusOrThePointer) {
  auto& row = AddRow(Root(), RowMode::TabMoves);
  CallbackLog events;
  events.Attach(row);
  auto& other_page = AddPage(Root());
  other_page.GetView()->SetBounds(0, 300, 600, 100);
  CView* elsewhere = AddItem(other_page, 500).GetView();
  const CView& bar = row.GetHighlightBar();
  // The bar is as wide as the row and lies three pixels inside it at top and bottom: 100 + 3 = 103
  // and 52 - 6 = 46.
  EXPECT_EQ(bar.GetRect(), SkIRect::MakeXYWH(20, 103, 400, 46));
  Start();

  focus.SetFocus(items[0]);
  EXPECT_EQ(bar.GetBackgroundColor(), kFocusedBar);
  // Tab takes the focus from the first item to the second. The row hears a loss and a gain, yet
  // stays lit.
  Press(sim::key::kTab);
  EXPECT_EQ(bar.GetBackgroundColor(), kFocusedBar);
  machine.screen->SavePng("row_focused");
  focus.SetFocus(elsewhere);
  EXPECT_EQ(bar.GetBackgroundColor(), 0);
  // The row hears of its items' focus as each of them gains and loses it.
  EXPECT_THAT(events.types, ElementsAre(3, 3, 3, 3));
  EXPECT_THAT(events.numbers, ElementsAre(3, 3));

  // The row lights up under the pointer where its items are.
  machine.pointer->MoveTo({415, 110});
  Settle();
  EXPECT_EQ(bar.GetBackgroundColor(), 0);
  // The point before, (415, 110), was inside the bar's rectangle too, but beside the items; this
  // one is over them.
  machine.pointer->MoveTo({150, 120});
  Settle();
  EXPECT_EQ(bar.GetBackgroundColor(), kHoverBar);
  machine.screen->SavePng("row_hovered");
  machine.pointer->MoveTo({600, 400});
  Settle();
  EXPECT_EQ(bar.GetBackgroundColor(), 0);
}

TEST_F(RowContainerTest, WithoutAFocusedColourTheRowShowsNoHighlight) {
  auto& row = AddRow(Root(), RowMode::TabMoves, 0);
  Start();
  focus.SetFocus(items[1]);
  EXPECT_EQ(row.GetHighlightBar().GetBackgroundColor(), 0);
}

TEST_F(RowContainerTest, RowThatFitsItsHeightTakesWhatItsLayoutNeeds) {
  auto& row = AddPage<CRowContainer>(Root(), {{Property::AutoHeight, 1}, {kRowMarginY, 6}, {kRowSpacingY, 4}});
  // The height of 10 is far below what the items need, so the final height can only come from the
  // layout.
  row.GetView()->SetBounds(20, 100, 200, 10);
  for (int i = 0; i < 3; ++i) AddItem(row, 0);
  Start();
  // Two items to a row of 200 pixels: two rows of 40 and the margins.
  EXPECT_EQ(row.GetClientView().GetHeight(), 6 + 40 + 4 + 40 + 6);
  EXPECT_EQ(row.GetView()->GetHeight(), row.GetClientView().GetHeight());
}

TEST_F(RowContainerTest, NewOrderOfTheParentsLayoutIsImposedOnItsChildren) {
  auto& recorder = AddControl<CommandLog>(Root());
  CView& parent = AddBox(*recorder.GetView(), SkIRect::MakeWH(400, 400), 0);
  const Ref layout = new CVerticalLayout;
  parent.SetLayout(layout);
  const std::array rows{&AddRow(parent, RowMode::PassArrows), &AddRow(parent, RowMode::PassArrows)};
  // This changes the layout's list alone. The parent's children keep their order until the command
  // below.
  std::ranges::reverse(layout->Items());
  // Sent to one row, the command reorders the children of that row's parent and also goes on
  // upwards, where the recorder gets it once.
  rows[0]->OnCommand(command::kApplyOrder);
  EXPECT_EQ(parent.GetFirstChild(), rows[1]->GetView());
  // The second row is now on top, so the first begins where that one ends.
  EXPECT_EQ(rows[0]->GetView()->GetTop(), rows[1]->GetView()->GetHeight());
  EXPECT_THAT(recorder.commands, ElementsAre(command::kApplyOrder));
}

}  // namespace

/*
 * Lays out numbered tiles in a CFlowContainer and checks where they land, how dragging reorders
 * them and how keys move the focus among them. AddFlow fills `tiles` in the order of creation,
 * Hold and Drag move one with the simulated pointer, and ReadingOrder and FocusWalk turn the
 * outcome into lists of numbers. The two lists must agree after a drag. Most expected places
 * follow from tiles of 60 pixels with a spacing of 10, which puts neighbours 70 apart.
 */
#include "toolkit/containers/flow_container.h"

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/text/text_control.h"

namespace {

using testing::ElementsAreArray;

constexpr SkColor kTileColor = 0xff2a3440;
constexpr SkColor kFocusColor = 0xff1cecfe;

// A focusable square with its number on it, which tells its callback when it takes the focus.
struct Tile : CWidget {
  Tile(CView& view, int tile_number) : CWidget(view), number(tile_number) {
    view.SetBackgroundColor(kTileColor);
    view.Options().focusable = true;
    SetState(WidgetState::Normal);
    auto& label = AddControl<CTextControl>(GetClientView());
    label.horizontal_align = TextHorizontalAlign::Center;
    label.GetView()->SetForegroundColor(SK_ColorWHITE);
    label.GetView()->SetBounds(0, 15, 60, 30);
    label.SetText(std::u16string(1, static_cast<char16_t>(u'A' + number)));
    view.SetBounds(0, 0, 60, 60);
    // Makes the tile known to the application, whose focus the keys move.
    CApplication::GetInstance().RegisterFocusable(view, true);
  }
  void OnFocusIn() override {
    CWidget::OnFocusIn();
    GetView()->SetBackgroundColor(kFocusColor);
    SendEvent(WidgetEventType::FocusGained);
  }
  void OnFocusOut() override {
    CWidget::OnFocusOut();
    GetView()->SetBackgroundColor(kTileColor);
  }
  int number;
};

// Tile n of a row starts at 10 + 70 * n. At a width of 450 the sixth ends at 420, and a seventh
// would end at 490.
constexpr PropertyRecord kSpaced[] = {
    {kFlowLeftMargin, 10}, {kFlowTopMargin, 10}, {kFlowHorizontalSpacing, 10}, {kFlowVerticalSpacing, 10}};

class FlowContainerTest : public ToolkitTest {
 protected:
  // Twelve tiles, six to a row at this width.
  CFlowContainer& AddFlow(int width = 450, PropertyList properties = kSpaced, int count = 12) {
    // The margins and spacings are set before the first tile is added. Tiles are appended to
    // `tiles`, so a test that makes a second flow clears the list first.
    auto& flow = AddControl<CFlowContainer>(Root());
    flow.GetView()->SetBounds(kOrigin.x(), kOrigin.y(), width, 300);
    flow.ApplyProperties(properties);
    for (int i = 0; i < count; ++i) tiles.push_back(&AddControl<Tile>(*flow.GetContentView(), i));
    return flow;
  }

  static SkIPoint PlaceOf(const Tile& tile) { return {tile.GetView()->GetLeft(), tile.GetView()->GetTop()}; }
  static SkIPoint CentreOf(const Tile& tile) {
    return {tile.GetView()->GetAbsoluteX() + 30, tile.GetView()->GetAbsoluteY() + 30};
  }

  // Presses the tile and moves by `step` `steps` times; the release is left to the caller.
  void Hold(const Tile& tile, SkIPoint step, int steps) {
    // Taken before the press, because the tile moves along with the pointer; the steps below count
    // from this fixed start.
    const SkIPoint from = CentreOf(tile);
    machine.pointer->MoveTo({from.x(), from.y()});
    Settle();
    machine.pointer->Press();
    Settle();
    for (int i = 1; i <= steps; ++i) {
      machine.pointer->MoveTo({from.x() + step.x() * i, from.y() + step.y() * i});
      Settle();
    }
  }

  void Drag(const Tile& tile, SkIPoint step, int steps) {
    Hold(tile, step, steps);
    machine.pointer->Release();
    Settle();
  }

  // The numbers of the tiles from left to right and top to bottom.
  std::vector<int> ReadingOrder() const {
    std::vector<const Tile*> sorted(tiles.begin(), tiles.end());
    // Compares y first, so tiles of one row must have exactly the same y. That holds once no tile
    // is being dragged.
    std::sort(sorted.begin(), sorted.end(), [](const Tile* a, const Tile* b) {
      const SkIPoint p = PlaceOf(*a), q = PlaceOf(*b);
      return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
    });
    std::vector<int> numbers;
    for (const Tile* tile : sorted) numbers.push_back(tile->number);
    return numbers;
  }

  // The numbers of the tiles that the Right key visits, from the first.
  std::vector<int> FocusWalk() {
    application.SetFocus(tiles[0]->GetView());
    std::vector<int> numbers;
    // Notes the focus before pressing the key, so the list starts with tile 0. If no tile had the
    // focus, or two had it, the list would have the wrong length.
    for (size_t i = 0; i < tiles.size(); ++i) {
      for (const Tile* tile : tiles) {
        if (tile->IsFocused()) numbers.push_back(tile->number);
      }
      machine.keyboard->Press(sim::key::kRight);
      Settle();
    }
    return numbers;
  }

  static constexpr SkIPoint kOrigin{20, 20};
  std::vector<Tile*> tiles;
};

TEST_F(FlowContainerTest, RowsBreakWhereTheNextChildAndItsSpacingNoLongerFit) {
  constexpr PropertyRecord kTight[] = {{kFlowHorizontalSpacing, 10}, {kFlowVerticalSpacing, 5}};
  struct Case {
    int width;
    SkIPoint third;
  };
  // The third tile starts at 140 and needs 60 for itself and 10 for its spacing, 210 in all. One
  // pixel less sends it to the next row, at 60 + 5.
  for (const Case& c : {Case{210, {140, 0}}, Case{209, {0, 65}}}) {
    tiles.clear();
    auto& flow = AddFlow(c.width, kTight, 3);
    EXPECT_EQ(PlaceOf(*tiles[1]), SkIPoint::Make(70, 0));
    EXPECT_EQ(PlaceOf(*tiles[2]), c.third) << c.width;
    Root().RemoveChild(*flow.GetView());
  }

  // A child wider than the content starts one spacing lower, and the sizes follow the screen's scale.
  tiles.clear();
  // The left margin becomes 15, and the top margin and vertical spacing 20 each. The first tile is
  // wider than 40, so it starts at 20 + 20 = 40, and the second at 40 + 60 + 20 = 120.
  gHorizontalScale = 1.5;
  gVerticalScale = 2;
  auto& flow = AddFlow(40, kSpaced, 2);
  // Put back as soon as the layout is done, since the factors are global.
  gHorizontalScale = gVerticalScale = 1;
  EXPECT_EQ(PlaceOf(*tiles[0]), SkIPoint::Make(15, 40));
  EXPECT_EQ(PlaceOf(*tiles[1]), SkIPoint::Make(15, 120));
  EXPECT_EQ(flow.GetContentView()->GetWidth(), 40);
}

TEST_F(FlowContainerTest, DraggingTradesPlacesWithinTheRowAndTheFocusOrderFollows) {
  auto& flow = AddFlow();
  Start();
  // 150 pixels take the tile from x 80 to 230, past tiles 2 and 3. On release it settles in the
  // fourth place, at 10 + 3 * 70 = 220.
  Drag(*tiles[1], {10, 0}, 15);
  EXPECT_THAT(ReadingOrder(), ElementsAreArray({0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(PlaceOf(*tiles[1]), SkIPoint::Make(220, 10));

  // Passing over the row above trades with none of it.
  Hold(*tiles[9], {-10, 0}, 15);
  machine.screen->SavePng("flow_dragging");
  machine.pointer->Release();
  Settle();
  // Tile 9 went from x 220 to 70 in the second row, past 8 and 7; the first row is as before.
  const std::vector<int> order{0, 2, 3, 1, 4, 5, 6, 9, 7, 8, 10, 11};
  EXPECT_THAT(ReadingOrder(), ElementsAreArray(order));
  std::set<std::pair<int, int>> places;
  for (const Tile* tile : tiles) places.insert({PlaceOf(*tile).x(), PlaceOf(*tile).y()});
  // No two tiles may end up in the same place.
  EXPECT_EQ(places.size(), tiles.size());
  EXPECT_THAT(FocusWalk(), ElementsAreArray(order));

  // A later layout keeps the arrangement.
  flow.GetView()->SetWidth(310);
  EXPECT_THAT(ReadingOrder(), ElementsAreArray(order));
  // At a width of 310 a row holds four tiles, and tile 9 is eighth in the order, so it ends the
  // second row.
  EXPECT_EQ(PlaceOf(*tiles[9]), SkIPoint::Make(220, 80));
  Settle();
  machine.screen->SavePng("flow_rearranged");
}

TEST_F(FlowContainerTest, DraggedChildStaysInsideTheContent) {
  AddFlow();
  Start();
  Hold(*tiles[5], {20, 20}, 12);
  // The margin of 10 also holds at the right and bottom edges, though the pointer has moved 240
  // pixels both ways.
  EXPECT_EQ(PlaceOf(*tiles[5]), SkIPoint::Make(450 - 10 - 60, 300 - 10 - 60));
  machine.pointer->Release();
  Settle();
  // It traded with no tile, so it returns to where it was taken from.
  EXPECT_EQ(PlaceOf(*tiles[5]), SkIPoint::Make(360, 10));
  Hold(*tiles[0], {-10, -10}, 5);
  EXPECT_EQ(PlaceOf(*tiles[0]), SkIPoint::Make(10, 10));
}

TEST_F(FlowContainerTest, ArrowKeysWalkTheFocusAndHomeAndEndJump) {
  AddFlow(450, kSpaced, 4);
  Start();
  application.SetFocus(tiles[1]->GetView());
  struct Step {
    sim::Key key;
    int focused;
  };
  // Down acts like Right and Up like Left. The second Right finds no further tile and leaves the
  // focus on the last one instead of going round to the first.
  for (const Step& step :
       {Step{sim::key::kDown, 2}, Step{sim::key::kRight, 3}, Step{sim::key::kRight, 3}, Step{sim::key::kLeft, 2},
        Step{sim::key::kUp, 1}, Step{sim::key::kHome, 0}, Step{sim::key::kEnd, 3}}) {
    machine.keyboard->Press(step.key);
    Settle();
    EXPECT_TRUE(tiles[step.focused]->IsFocused()) << step.focused;
  }
}

TEST_F(FlowContainerTest, RemovedChildIsForgottenEvenInTheMiddleOfItsDrag) {
  auto& flow = AddFlow();
  CView& content = *flow.GetContentView();
  Start();
  Hold(*tiles[1], {10, 0}, 8);
  // Holds on to the view, which is checked and added again after its removal.
  const Ref removed = tiles[1]->GetView();
  content.RemoveChild(*removed);
  machine.pointer->Release();
  Settle();
  EXPECT_EQ(flow.GetLayout().GetChildCount(), 11u);
  EXPECT_FALSE(tiles[1]->move_by_drag);
  EXPECT_FALSE(removed->Options().free_moving);
  EXPECT_TRUE(removed->Options().pointer_target);  // Still a widget that takes clicks.
  // The tiles behind the gap move up, so tile 2 now has the second place.
  EXPECT_EQ(PlaceOf(*tiles[2]), SkIPoint::Make(80, 10));

  content.AppendChild(*removed);
  // The layout is told separately, after the view has its parent again.
  content.NotifyLayoutChildAdded(*removed);
  EXPECT_EQ(flow.GetLayout().GetChildCount(), 12u);
  // A returning child goes to the end, the sixth place of the second row, and not to its old one.
  EXPECT_EQ(PlaceOf(*tiles[1]), SkIPoint::Make(360, 80));
  Drag(*tiles[1], {-10, 0}, 6);
  // It can be dragged again: 60 pixels to the left trade it with one neighbour.
  EXPECT_EQ(PlaceOf(*tiles[1]), SkIPoint::Make(290, 80));
}

}  // namespace

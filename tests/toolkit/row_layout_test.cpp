/*
 * Checks how the row layout places children: wrapping from the left, filling from the bottom
 * right, stepping around children that keep their place, measuring the content and applying a new
 * item order. A row takes whatever layout the fixture holds when it is made, so mode and spacing
 * are set up first. Children are then added one by one, and their positions are read back from the
 * view tree.
 */
#include "toolkit/containers/row_layout.h"

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class RowLayoutTest : public ToolkitTest {
 protected:
  RowLayoutTest() { layout = new CRowLayout; }

  CView& MakeRow(int width, int height) {
    CView& row = AddBox(Root(), SkIRect::MakeWH(width, height), SK_ColorDKGRAY);
    row.SetLayout(layout);
    return row;
  }

  // The flag and the bounds are set before the layout hears of the child, so it can work with the
  // final size and knows whether to leave the child alone.
  static CView& AddChild(CView& row, int width, int height, bool keeps_place = false, SkIPoint at = {}) {
    CView& child = *CView::Create(&row);
    child.Options().free_moving = keeps_place;
    child.SetBounds(at.x(), at.y(), width, height);
    row.NotifyLayoutChildAdded(child);
    return child;
  }

  static std::vector<SkIPoint> Places(const CView& row) {
    std::vector<SkIPoint> places;
    for (const auto& child : row.Children()) places.push_back({child->GetLeft(), child->GetTop()});
    return places;
  }

  Ref<CRowLayout> layout;
};

TEST_F(RowLayoutTest, RowsWrapAtTheRightEdgeAndStepAroundFixedChildren) {
  const auto space = [](CRowLayout& spaced) {
    spaced.margin_x = 10;
    spaced.margin_y = 4;
    spaced.spacing_x = 5;
    spaced.spacing_y = 6;
  };
  space(*layout);
  CView& row = MakeRow(250, 200);
  for (int i = 0; i < 3; ++i) AddChild(row, 100, 20);
  // The second child starts at 10 + 100 + 5 = 115 and ends at 215. A third would end at 320, past
  // the width of 250, so it wraps to y = 4 + 20 + 6 = 30.
  EXPECT_THAT(Places(row), ElementsAre(SkIPoint{10, 4}, SkIPoint{115, 4}, SkIPoint{10, 30}));
  EXPECT_EQ(layout->GetContentHeight(), 50 - 4 + 2 * 4);

  // A new layout, so that the children of the first row play no part in the second.
  layout = new CRowLayout;
  space(*layout);
  CView& fixed = MakeRow(250, 200);
  AddChild(fixed, 50, 30, true, {0, 0});
  AddChild(fixed, 100, 20);
  AddChild(fixed, 0, 20);  // Nothing is in the way of a child without width.
  // The fixed child covers x 0 to 50 and y 0 to 30, which blocks the start at (10, 4). The next
  // child moves to 50 + 5 = 55, and the one without width still gets (10, 4).
  EXPECT_THAT(Places(fixed), ElementsAre(SkIPoint{0, 0}, SkIPoint{55, 4}, SkIPoint{10, 4}));
}

TEST_F(RowLayoutTest, BottomRightModeFillsLeftwards) {
  layout->mode = CRowLayout::kFillFromBottomRight;
  CView& bar = MakeRow(1024, 29);
  AddChild(bar, 100, 29);
  AddChild(bar, 80, 20);
  AddChild(bar, 120, 29);
  // The child added last is rightmost, ten pixels from the edge, with gaps of 15 between children.
  // The one of height 20 sits on the bottom edge: 29 - 20 = 9.
  EXPECT_THAT(Places(bar), ElementsAre(SkIPoint{1024 - 10 - 120 - 15 - 80 - 15 - 100, 0},
                                       SkIPoint{1024 - 10 - 120 - 15 - 80, 9}, SkIPoint{1024 - 10 - 120, 0}));
}

TEST_F(RowLayoutTest, ContentHeightEndsAtTheFirstHiddenChild) {
  // As wide as one child, so every child takes a line of its own and adds 40.
  CView& row = MakeRow(100, 300);
  EXPECT_EQ(layout->GetContentHeight(), 0);
  CView& first = AddChild(row, 100, 40);
  AddChild(row, 100, 40);
  CView& third = AddChild(row, 100, 40);
  EXPECT_EQ(layout->GetContentHeight(), 120);
  third.SetVisible(false);
  // This child is visible but comes after the hidden one, so it is not counted: 2 * 40 = 80.
  AddChild(row, 100, 40);
  EXPECT_EQ(layout->GetContentHeight(), 80);
  first.SetVisible(false);
  EXPECT_EQ(layout->GetContentHeight(), 0);
}

TEST_F(RowLayoutTest, ReorderKeepsTheItemOrderPastTheFirstHundredsAndSkipsLeavers) {
  CView& row = MakeRow(10, 10);
  std::vector<CView*> children;
  for (int i = 0; i < 201; ++i) children.push_back(&AddChild(row, 1, 1));
  CView& leaver = *children[3];
  // The items now run 1 to 200 and then 0, while the view tree still has the old order.
  std::rotate(layout->Items().begin(), layout->Items().begin() + 1, layout->Items().end());
  // The child leaves between the reordering and ApplyOrder. Afterwards only its address is used,
  // to take it out of the expected list.
  row.RemoveChild(leaver);
  layout->ApplyOrder(row);
  std::vector<CView*> expected(children.begin() + 1, children.end());
  expected.push_back(children[0]);
  std::erase(expected, &leaver);
  std::vector<CView*> shown;
  for (const auto& child : row.Children()) shown.push_back(child);
  EXPECT_THAT(shown, ElementsAreArray(expected));
  EXPECT_EQ(layout->Items().size(), 200u);
}

}  // namespace

/*
 * Checks how the layout places children along one axis and how it keeps its own order of items
 * next to the view's order of children. Children join that order through NotifyLayoutChildAdded.
 * Showing, hiding or removing one moves the rest without a further call, whereas a changed order
 * needs ApplyOrder.
 */
#include "toolkit/containers/vertical_layout.h"

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using testing::ElementsAre;

class VerticalLayoutTest : public ToolkitTest {
 protected:
  CView& AddChild(CView& parent, int width, int height) {
    return AddBox(parent, SkIRect::MakeWH(width, height), SK_ColorGRAY);
  }

  static std::vector<int> Tops(const CView& view) {
    std::vector<int> tops;
    for (const auto& child : view.Children()) tops.push_back(child->GetTop());
    return tops;
  }
};

TEST_F(VerticalLayoutTest, StacksShownChildrenEitherWay) {
  for (const bool vertical : {true, false}) {
    CView& view = AddBox(Root(), SkIRect::MakeWH(400, 400), SK_ColorBLACK);
    const Ref layout = new CVerticalLayout(vertical);
    layout->SetStart(5);
    layout->SetSpacing(2);
    view.SetLayout(layout);
    CView& a = AddChild(view, 10, 20);
    CView& hidden = AddChild(view, 10, 20);
    CView& free = AddChild(view, 10, 20);
    CView& b = AddChild(view, 30, 40);
    hidden.SetVisible(false);
    // A free-moving child keeps its own bounds and takes no room in the stack, so b follows a
    // directly.
    free.Options().free_moving = true;
    free.SetBounds(100, 100, 10, 20);
    for (CView* child : {&a, &hidden, &free, &b}) view.NotifyLayoutChildAdded(*child);
    const auto place = [&](const CView& child) { return vertical ? child.GetTop() : child.GetLeft(); };
    EXPECT_EQ(place(a), 5);
    // Start, size of a and spacing: 5 + 20 + 2 = 27 downwards, 5 + 10 + 2 = 17 across.
    EXPECT_EQ(place(b), vertical ? 27 : 17);
    EXPECT_EQ(place(free), 100);
    hidden.SetVisible(true);
    EXPECT_EQ(place(hidden), vertical ? 27 : 17);
    // The child now shown takes its size and one more spacing: 27 + 20 + 2 = 49, or 17 + 10 + 2 =
    // 29.
    EXPECT_EQ(place(b), vertical ? 49 : 29);
    a.SetVisible(false);
    EXPECT_EQ(place(hidden), 5);
    view.RemoveChild(hidden);
    EXPECT_EQ(place(b), 5);
  }
}

TEST_F(VerticalLayoutTest, AppliesItsOrderBehindChildrenItDoesNotKnow) {
  CView& view = AddBox(Root(), SkIRect::MakeWH(400, 400), SK_ColorBLACK);
  // Added without notifying a layout, so it never becomes an item. The items nevertheless start
  // below its 7 pixels.
  CView& title = AddChild(view, 10, 7);
  const Ref layout = new CVerticalLayout;
  view.SetLayout(layout);
  std::vector<CView*> items;
  for (int height : {10, 20, 30, 40}) {
    items.push_back(&AddChild(view, 10, height));
    view.NotifyLayoutChildAdded(*items.back());
  }
  EXPECT_THAT(Tops(view), ElementsAre(0, 7, 17, 37, 67));
  // A removed item leaves the order, and the order is applied without it.
  {
    const Ref gone = items[1];
    view.RemoveChild(*gone);
  }
  auto& order = layout->Items();
  // Stops the test here if the removed item is still in the order, because its pointer would be
  // stale.
  ASSERT_EQ(order.size(), 3u);
  std::reverse(order.begin(), order.end());
  // Carries the order over to the view's children and places them anew: 7, then 7 + 40 = 47, then
  // 47 + 30 = 77.
  layout->ApplyOrder(view);
  const auto children = view.Children();
  EXPECT_THAT(std::vector<CView*>(children.begin(), children.end()), ElementsAre(&title, items[3], items[2], items[0]));
  EXPECT_THAT(Tops(view), ElementsAre(0, 7, 47, 77));
  EXPECT_EQ(layout->LastItem(), items[0]);
}

}  // namespace

#include "toolkit/containers/slide_panel_container.h"

#include "tests/toolkit/pages_fixture.h"

namespace {

const SkIRect kHome = SkIRect::MakeXYWH(400, 50, 200, 300);

class SlidePanelTest : public PagesTest {
 protected:
  SlidePanelTest() {
    CView& view = *panel.GetView();
    view.SetBounds(kHome.x(), kHome.y(), kHome.width(), kHome.height());
    panel.ApplyProperties(kLook);
    for (int i = 0; i < 3; ++i) {
      CWidget& item = AddItem(panel, 0);
      item.GetView()->SetBounds(0, 0, 180, 40);
      item.look.fill_colors.focused = 0xff1cecfe;
      items[i] = item.GetView();
    }
  }

  void MoveTo(int x, int y, sim::Duration wait = 20ms) {
    machine.pointer->MoveTo({x, y});
    Settle(wait);
  }

  bool CanFocus(CView* item) {
    focus.SetFocus(item);
    return focus.GetFocus() == item;
  }

  static constexpr PropertyRecord kLook[] = {
      {Property::Background, 0xe0182430},
      {kSlidePanelOrientation, 0},
      {kSlidePanelMargin, 12},
      {kSlidePanelSpacing, 8},
  };
  CSlidePanelContainer& panel = AddControl<CSlidePanelContainer>(Root());
  std::array<CView*, 3> items{};
};

TEST_F(SlidePanelTest, OpensFromItsTopRightCornerAndStacksItsChildren) {
  Start();
  MoveTo(kHome.x() + 100, kHome.y() + 10);
  MoveTo(kHome.right() - 10, kHome.y() + 30);
  EXPECT_FALSE(panel.IsSliding() || panel.IsOpen());

  MoveTo(kHome.right() - 15, kHome.y() + 10);
  EXPECT_TRUE(panel.IsSliding());
  EXPECT_GT(panel.GetView()->GetLeft(), 550);
  Settle(800ms);
  EXPECT_EQ(PlaceOf(*panel.GetView()), SkIPoint::Make(kHome.x(), kHome.y()));
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_TRUE(panel.GetContentView()->IsVisible());
  EXPECT_EQ(items[1]->GetTop(), 12 + 40 + 8);
  EXPECT_TRUE(CanFocus(items[0]));
  Settle();
  machine.screen->SavePng("slide_panel_open");
}

TEST_F(SlidePanelTest, ClosesOnlyWhenThePointerLeavesToTheLeft) {
  Start();
  for (const bool from_item : {false, true}) {
    SCOPED_TRACE(from_item ? "from an item" : "from the panel");
    panel.SetState(WidgetState::Normal);
    MoveTo(kHome.right() - 5, kHome.y() + 5, 800ms);
    ASSERT_TRUE(panel.IsOpen());
    MoveTo(kHome.right() + 20, kHome.y() + 100);  // Out through the right edge.
    EXPECT_TRUE(panel.IsOpen());

    MoveTo(kHome.x() + 50, from_item ? items[0]->GetAbsoluteY() + 10 : kHome.bottom() - 10);
    MoveTo(kHome.x() - 30, kHome.y() + 100);
    EXPECT_TRUE(panel.IsSliding());
    Settle(800ms);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(panel.GetView()->IsVisible());
    EXPECT_EQ(PlaceOf(*panel.GetView()), SkIPoint::Make(kHome.x(), kHome.y()));
    EXPECT_FALSE(CanFocus(items[1]));
  }
}

TEST_F(SlidePanelTest, UpAndDownMoveAmongTheChildrenWithoutGoingRound) {
  Start();
  MoveTo(kHome.right() - 5, kHome.y() + 5, 800ms);
  focus.SetFocus(items[0]);
  const auto press = [&](sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
    return focus.GetFocus();
  };
  EXPECT_EQ(press(sim::key::kUp), items[0]);
  EXPECT_EQ(press(sim::key::kDown), items[1]);
  EXPECT_EQ(press(sim::key::kDown), items[2]);
  EXPECT_EQ(press(sim::key::kDown), items[2]);
  EXPECT_EQ(press(sim::key::kUp), items[1]);
}

}  // namespace

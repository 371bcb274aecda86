/*
 * Drives a horizontal list of three or six focusable tabs with simulated key presses and checks
 * which tab holds the focus afterwards. The fixture builds the list and records its tabs in order,
 * so a test can name one by index; Press sends a key, lets the machine settle and returns the
 * focused view. A CommandLog placed around the list shows which moves the list passed up instead
 * of handling.
 */
#include "toolkit/containers/horizontal_list_container.h"

#include "tests/toolkit/pages_fixture.h"

namespace {

using testing::ElementsAre;

// A tab that notes when it is activated, and leaves Home and End to the list.
struct Tab : CWidget {
  explicit Tab(CView& view) : CWidget(view) {
    view.SetBounds(0, 0, 80, 30);
    view.SetBackgroundColor(0xff2a3440);
    SetState(WidgetState::Normal);
    SetFocusable(true);
    ToggleFocus();
  }
  bool OnKey(KeyAction key) override {
    if (key == KeyAction::Home || key == KeyAction::End) return false;
    if (key != KeyAction::Enter) return CWidget::OnKey(key);
    ++activations;
    // The callback is taken out before it is called, so it runs for one activation only, and one
    // that it installs itself is kept for the next.
    if (on_activate) std::exchange(on_activate, {})();
    return true;
  }
  int activations = 0;
  std::function<void()> on_activate;
};

class HorizontalListTest : public PagesTest {
 protected:
  CHorizontalListContainer& AddList(CView& parent, std::vector<PropertyRecord> properties, int tabs = 3) {
    // Three tabs of 80 with two gaps of 10 exactly fill the 260 pixels set below; six need 530, so
    // the list has to scroll.
    properties.push_back({kHorizontalListSpacing, 10});
    auto& list = AddPage<CHorizontalListContainer>(parent, std::move(properties));
    list.GetView()->SetBounds(20, 20, 260, 30);
    for (int i = 0; i < tabs; ++i) this->tabs.push_back(&AddControl<Tab>(*list.GetContentView()));
    return list;
  }

  CView* Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle(200ms);
    return focus.GetFocus();
  }

  CView* TabView(size_t index) const { return tabs[index]->GetView(); }

  std::vector<Tab*> tabs;
};

TEST_F(HorizontalListTest, LeftAndRightGoRoundUnlessTheListStopsAtItsEnds) {
  // Without wrap the two ends differ: Left at tab 0 goes up to the parent, while Right at tab 2
  // stops in the list. Down does not run along the list and goes up even with wrap.
  const struct {
    bool no_wrap;
    size_t from;
    sim::Key key;
    size_t to;
    std::vector<uint32_t> passed_up;
  } cases[] = {
      {false, 2, sim::key::kRight, 0, {}},
      {false, 0, sim::key::kLeft, 2, {}},
      {false, 1, sim::key::kDown, 1, {command::kDown}},
      {true, 0, sim::key::kLeft, 0, {command::kLeft}},
      {true, 2, sim::key::kRight, 2, {}},
      {true, 1, sim::key::kLeft, 0, {}},
  };
  Start();
  for (const auto& [no_wrap, from, key, to, passed_up] : cases) {
    SCOPED_TRACE(testing::Message() << "from " << from << (no_wrap ? " without" : " with") << " wrap");
    auto& outer = AddControl<CommandLog>(Root());
    auto& list = AddList(*outer.GetView(), {{Property::HorizontalListNoWrap, no_wrap}});
    focus.SetFocus(TabView(from));
    // Drops what setting the focus may have logged, so that Moves reflects the one key below.
    outer.commands.clear();
    EXPECT_EQ(Press(key), TabView(to));
    EXPECT_EQ(outer.Moves(), passed_up);
    Remove(list);
    Remove(outer);
    // AddList appends, so without this the next round would index the tabs of the list just
    // removed.
    tabs.clear();
  }
}

TEST_F(HorizontalListTest, FocusedTabIsScrolledIntoSightAndActivated) {
  auto& list = AddList(Root(), {{Property::HorizontalListActivateOnFocus, 1}}, 6);
  const CView& client = list.GetClientView();
  Start();
  focus.SetFocus(TabView(0));
  for (const size_t expected : {1, 2, 3, 4, 5, 0}) {
    EXPECT_EQ(Press(sim::key::kRight), TabView(expected));
    const SkIRect shown = TabView(expected)->GetRect();
    EXPECT_TRUE(client.GetRect().contains(shown)) << expected;
  }
  EXPECT_EQ(Press(sim::key::kLeft), TabView(5));
  // Tab 5 got the focus from the fifth Right and again from the Left. Tab 0 got it from SetFocus
  // and from the sixth Right, yet only one of the two counts as an activation.
  EXPECT_EQ(tabs[5]->activations, 2);
  EXPECT_EQ(tabs[0]->activations, 1);
  EXPECT_EQ(Press(sim::key::kHome), TabView(0));
  EXPECT_TRUE(client.GetRect().contains(TabView(0)->GetRect()));
  Settle();
  machine.screen->SavePng("horizontal_list");
}

TEST_F(HorizontalListTest, TabBarOfASetupPageStopsAtItsFirstTab) {
  auto& outer = AddControl<CommandLog>(Root());
  auto& setup = AddPage<CVelkSetupPageContainer>(*outer.GetView());
  AddList(*setup.GetView(), {{Property::HorizontalListNoWrap, 1}});
  Start();
  focus.SetFocus(TabView(1));
  EXPECT_EQ(Press(sim::key::kLeft), TabView(0));
  // Passed up to the setup page, the Left comes back to the tab bar, which drops it.
  EXPECT_EQ(Press(sim::key::kLeft), TabView(0));
  EXPECT_EQ(Press(sim::key::kRight), TabView(1));
  EXPECT_THAT(outer.Moves(), ElementsAre());
}

}  // namespace

/*
 * Drives page containers with simulated keys and simulated time, then checks where the focus went,
 * what reached the parent or the callback, and where the view stands. The pages sit in a
 * CommandLog or a Probe when it matters what they pass on, and directly in the root otherwise.
 * Results of a key are read after Settle has let the board handle it. The slide tests also watch
 * gPageAnimationIdle, a global shared by the pages, which has to be true again once a slide or
 * fade is over or its page is gone.
 */
#include "toolkit/containers/page_container.h"

#include <deque>

#include "tests/toolkit/pages_fixture.h"
#include "toolkit/containers/animated_page_container.h"
#include "toolkit/containers/horizontal_list_container.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

using PageContainerTest = PagesTest;

// Three items lie in a row, the focus starts on item `from`, and one key is pressed. The focus
// must then be on item `to`, and `passed_up` is the one move command that the surrounding log may
// have received. In Wrap mode, for example, Down on item 2 leads to item 0 and nothing is passed
// up.
TEST_F(PageContainerTest, ArrowsFollowTheNavigationModeAndATopLevelPageWraps) {
  using enum PageNavigation;
  namespace key = sim::key;
  const struct {
    PageNavigation mode;
    bool top_level;
    int from;
    sim::Key key;
    int to;
    // Empty means that the log must have received no move at all, as in Contained mode, where
    // Right on the last item of an inner page does nothing.
    std::optional<uint32_t> passed_up;
  } cases[] = {
      {Wrap, false, 2, key::kDown, 0, {}},
      {Wrap, false, 0, key::kLeft, 2, {}},
      {Wrap, false, 1, key::kTab, 1, command::kTab},
      {PassUpAtEnd, false, 0, key::kDown, 1, {}},
      {PassUpAtEnd, false, 2, key::kDown, 2, command::kDown},
      {PassUpAtEnd, false, 0, key::kUp, 0, command::kUp},
      {PassUpAtEnd, true, 2, key::kRight, 0, {}},
      {Horizontal, false, 0, key::kDown, 0, {}},
      {Horizontal, false, 1, key::kLeft, 0, {}},
      {Horizontal, false, 2, key::kRight, 2, command::kRight},
      {Horizontal, false, 2, key::kTab, 0, {}},
      {DownLeaves, false, 0, key::kDown, 0, command::kDown},
      {DownLeaves, false, 1, key::kUp, 1, {}},
      {UpLeaves, false, 1, key::kUp, 1, command::kUp},
      {UpLeaves, false, 1, key::kDown, 1, {}},
      {VerticalLeaves, false, 1, key::kDown, 1, command::kDown},
      {VerticalLeaves, false, 2, key::kRight, 0, {}},
      {Contained, false, 2, key::kRight, 2, {}},
      {Contained, true, 2, key::kRight, 0, {}},
      {PassEverything, false, 0, key::kRight, 0, command::kRight},
  };
  Start();
  for (const auto& [mode, top_level, from, pressed, to, passed_up] : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " from " << from << " to " << to);
    auto& outer = AddControl<CommandLog>(Root());
    // A top-level page hangs in the root beside the log and not inside it, so it has no parent log
    // to pass a move to. That is why PassUpAtEnd goes from item 2 to item 0 there.
    auto& page = AddPage(top_level ? Root() : *outer.GetView(), {{Property::PageNavigationMode, mode}});
    const std::array items{&AddItem(page, 0), &AddItem(page, 100), &AddItem(page, 200)};
    focus.SetFocus(items[from]->GetView());
    Settle();
    // Making the page and setting the focus may leave notes of their own, which must not count as
    // results of the key.
    outer.commands.clear();
    machine.keyboard->Press(pressed);
    Settle();
    EXPECT_EQ(focus.GetFocus(), items[to]->GetView());
    EXPECT_EQ(outer.Moves(), passed_up ? std::vector{*passed_up} : std::vector<uint32_t>{});
    // The page goes first because it may be a child of `outer`; removing `outer` first would leave
    // `page` referring to something already destroyed.
    Remove(page);
    Remove(outer);
  }
}

TEST_F(PageContainerTest, MovesEndWithoutAChildThatCanTakeTheFocus) {
  auto& outer = AddControl<CommandLog>(Root());
  auto& page = AddPage(*outer.GetView(), {{Property::PageNavigationMode, PageNavigation::Wrap}});
  CWidget& first = AddItem(page, 0);
  CWidget& second = AddItem(page, 100);
  Start();
  // Before any child has had the focus there is nowhere to move from.
  page.OnCommand(command::kDown);
  EXPECT_EQ(focus.GetFocus(), nullptr);

  focus.SetFocus(first.GetView());
  // The focus stays on the disabled item, so there is a place to move from but none to move to.
  // The command must end in the page and not reach the log.
  first.SetState(WidgetState::Disabled);
  second.SetState(WidgetState::Hidden);
  outer.commands.clear();
  machine.keyboard->Press(sim::key::kDown);
  Settle();
  EXPECT_EQ(focus.GetFocus(), first.GetView());
  EXPECT_TRUE(outer.Moves().empty());
}

// With no navigation mode set, the focus list is a, b, c, although c lies one level deeper inside
// the list. Up on a goes round to c, and Right on c goes round to a.
TEST_F(PageContainerTest, PageKeysGoRoundTheFocusListAndTheRestToTheCallback) {
  auto& outer = AddControl<Probe>(Root(), "outer", log);
  auto& page = AddPage(*outer.GetView());
  CallbackLog events;
  events.Attach(page);
  const CView* a = AddProbe("a", 0, *page.GetView()).GetView();
  const CView* b = AddProbe("b", 100, *page.GetView()).GetView();
  auto& list = AddControl<Probe>(*page.GetView(), "list", log);
  list.GetView()->SetBounds(200, 0, 200, 100);
  const CView* c = AddProbe("c", 0, *list.GetView()).GetView();
  focus.SetFocus(const_cast<CView*>(a));
  Start();
  const auto press = [&](sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
    return focus.GetFocus();
  };
  EXPECT_EQ(press(sim::key::kUp), c);
  EXPECT_EQ(press(sim::key::kRight), a);
  EXPECT_EQ(press(sim::key::kTab), b);
  EXPECT_EQ(press(sim::key::kHome), a);
  Settle();
  // End lets the list around the last item scroll to it.
  EXPECT_EQ(press(sim::key::kEnd), c);
  press(sim::key::kHome);
  // Cleared so that the final check counts the two presses of Page Up and nothing before them.
  events.types.clear();
  machine.keyboard->Press(sim::key::kPageUp);
  EXPECT_THAT(Settle(), Contains("outer key"));
  // The callback's answer decides whether the key travels on: with 0 the outer probe saw it, with
  // 1 it must not. The callback is asked both times, hence two events of type 5.
  events.answer = 1;
  machine.keyboard->Press(sim::key::kPageUp);
  EXPECT_THAT(Settle(), Not(Contains("outer key")));
  EXPECT_EQ(focus.GetFocus(), a);
  EXPECT_THAT(events.types, ElementsAre(5, 5));
}

TEST_F(PageContainerTest, EndIsOfferedToTheListsAroundTheLastItem) {
  auto& page = AddPage(Root());
  AddProbe("a", 0, *page.GetView());
  auto& list = AddControl<Probe>(*page.GetView(), "list", log);
  AddProbe("c", 0, *list.GetView());
  focus.FocusFirst();
  Start();
  machine.keyboard->Press(sim::key::kEnd);
  // The order matters: the focused probe sees the key first, then the focus moves, and the list
  // gets the key when c already has the focus, so it can act on the new item.
  EXPECT_THAT(Settle(), ElementsAre("a key", "a blur", "c focus", "list key"));
}

TEST_F(PageContainerTest, SlideComesFromTheRightAndAlwaysEndsAtHome) {
  Start();
  // The cast gives both pointers one type, without which the list in braces could not be deduced.
  for (CPageContainer* page :
       {&AddPage(Root()), static_cast<CPageContainer*>(&AddPage<CAnimatedPageContainer>(Root()))}) {
    CView& view = *page->GetView();
    view.SetBounds(100, 50, 400, 300);
    // The slide starts once from the home place and once from a view that was moved away. Both
    // runs start at x = 100 + 400 = 500, the home place plus the width, and end at {100, 50}, so
    // home comes from SetBounds and not from the later SetLeft and SetTop.
    for (const SkIPoint moved : {SkIPoint{100, 50}, SkIPoint{0, 0}}) {
      view.SetLeft(moved.x());
      view.SetTop(moved.y());
      page->StartSlideAnimation();
      EXPECT_EQ(PlaceOf(view), SkIPoint::Make(500, 50));
      EXPECT_FALSE(gPageAnimationIdle);
      // After 300 ms the slide is still under way; the further 200 ms below bring it to its end.
      Settle(300ms);
      EXPECT_GT(view.GetLeft(), 100);
      EXPECT_LT(view.GetLeft(), 500);
      Settle(200ms);
      EXPECT_EQ(PlaceOf(view), SkIPoint::Make(100, 50));
      EXPECT_TRUE(gPageAnimationIdle);
    }

    // A fade requested before the start turns the run into a fade-out. At its end the view is
    // hidden, its alpha is back at 255 so that it can be shown again at full strength, and the
    // request is cleared.
    page->RequestFadeOut();
    page->StartSlideAnimation();
    Settle(200ms);
    EXPECT_TRUE(page->IsFadeOutRequested());
    EXPECT_TRUE(view.IsVisible());
    EXPECT_GT(view.GetAlpha(), 0);
    EXPECT_LT(view.GetAlpha(), 255);
    Settle(300ms);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_EQ(view.GetAlpha(), 255);
    EXPECT_FALSE(page->IsFadeOutRequested());
    EXPECT_TRUE(gPageAnimationIdle);
  }
}

// While it slides the page is drawn from one picture of its rows; a row that changes meanwhile still shows as it is.
TEST_F(PageContainerTest, ASlidingPageShowsItsRowsAsTheyAreNow) {
  constexpr SkColor kChanged = 0xff803020;
  Start();
  CPageContainer& page = AddPage(Root());
  CWidget& item = AddItem(page, 10);
  const auto pixel = [this](int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  };
  page.StartSlideAnimation();
  Settle(300ms);
  // Both pixels are read with this one value, which holds because no time passes between them. The
  // item covers 10 to 90 across and 10 to 50 down within the page, so {left + 50, 30} is its
  // middle.
  const int left = page.GetView()->GetLeft();
  ASSERT_GT(left, 0);
  ASSERT_LT(left, 500);
  EXPECT_EQ(pixel(left + 50, 30), 0xff2a3440u);
  item.GetView()->SetBackgroundColor(kChanged);
  EXPECT_EQ(pixel(left + 50, 30), kChanged);
  Settle(200ms);
  EXPECT_FALSE(page.IsSliding());
  EXPECT_EQ(pixel(50, 30), kChanged);
}

TEST_F(PageContainerTest, PageThatGoesInTheMiddleOfItsSlideLetsValuesRefreshAgain) {
  Start();
  auto& page = AddPage(Root());
  page.StartSlideAnimation();
  Settle(100ms);
  ASSERT_FALSE(gPageAnimationIdle);
  const Weak<CView> view = page.GetView();
  Remove(page);
  Settle();
  EXPECT_EQ(view, nullptr);
  // The flag is global, so a page that ends in mid-slide has to set it back itself; otherwise it
  // would stay false for the pages that remain.
  EXPECT_TRUE(gPageAnimationIdle);
}

// The setup turns pages as a page would on Page Down and Page Up: the shown one fades, the next slides in.
TEST_F(PageContainerTest, SwitchReversedHalfWayLeavesTheShownPageVisibleInPlace) {
  auto& book = AddPage(Root());
  std::array pages{&AddPage(*book.GetView()), &AddPage(*book.GetView())};
  pages[0]->GetView()->SetBackgroundColor(0xff1c3a48);
  pages[1]->GetView()->SetBackgroundColor(0xff482c1c);
  pages[1]->SetState(WidgetState::Hidden);
  AddProbe("a", 20, *pages[0]->GetView());
  focus.FocusFirst();
  CallbackLog turns;
  turns.Attach(book);
  turns.answer = 1;
  turns.on_event = [&](WIDGET_EVENT& event) {
    // For a page key the event type has the same number as the key action. Whatever is not Page
    // Down is taken as Page Up here.
    const bool forward = event.type == static_cast<WidgetEventType>(KeyAction::PageDown);
    CPageContainer& leaving = *pages[forward ? 0 : 1];
    CPageContainer& coming = *pages[forward ? 1 : 0];
    // The request must come before the start, or the leaving page would slide in again and not
    // fade.
    leaving.RequestFadeOut();
    leaving.StartSlideAnimation();
    coming.SetState(WidgetState::Normal);
    coming.StartSlideAnimation();
  };
  Start();
  machine.keyboard->Press(sim::key::kPageDown);
  // At 200 ms one page is half faded and the other is still sliding, so Page Up reverses both in
  // the middle of their run.
  Settle(200ms);
  machine.keyboard->Press(sim::key::kPageUp);
  Settle(1s);
  const CView& shown = *pages[0]->GetView();
  EXPECT_TRUE(shown.IsVisible());
  EXPECT_EQ(shown.GetAlpha(), 255);
  EXPECT_EQ(PlaceOf(shown), SkIPoint::Make(0, 0));
  // The first page's own fade request has to be dropped when it is shown again, or the old fade
  // would end by hiding it.
  EXPECT_FALSE(pages[0]->IsFadeOutRequested());
  EXPECT_FALSE(pages[1]->GetView()->IsVisible());
  EXPECT_TRUE(gPageAnimationIdle);
  redraw.Update();
  EXPECT_EQ(redraw.GetScreenBitmap().getColor(300, 300), 0xff1c3a48);
  Settle();
  machine.screen->SavePng("page_switch_reversed");
}

TEST_F(PageContainerTest, RefreshTicksOncePerPeriodAndTwiceOnTheAnimatedPage) {
  const std::vector<PropertyRecord> ticks{{Property::PageRefreshTicks, 10}};
  CallbackLog plain_events;
  CallbackLog animated_events;
  auto& plain = AddPage(Root(), ticks);
  auto& animated = AddPage<CAnimatedPageContainer>(Root(), ticks);
  plain_events.Attach(plain);
  animated_events.Attach(animated);
  // Applied again, the properties replace the timers.
  plain.ApplyProperties(plain.GetProperties());
  animated.ApplyProperties(animated.GetProperties());
  Start();
  Settle(2050ms);
  // The extra 50 ms let the tick due at two seconds arrive. Had the second ApplyProperties added
  // timers and not replaced them, the counts would be higher than 2 and 4.
  EXPECT_EQ(plain_events.types, std::vector<uint32_t>(2, 23));
  EXPECT_EQ(animated_events.types, std::vector<uint32_t>(4, 23));
}

TEST_F(PageContainerTest, AnimatedPageMovesRoundBothEndsOfItsChildren) {
  auto& outer = AddControl<CommandLog>(Root());
  auto& page = AddPage<CAnimatedPageContainer>(*outer.GetView());
  const std::array items{AddItem(page, 0).GetView(), AddItem(page, 100).GetView(), AddItem(page, 200).GetView()};
  Start();
  page.OnCommand(command::kDown);
  EXPECT_EQ(focus.GetFocus(), nullptr);
  focus.SetFocus(items[2]);
  const auto press = [&](sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
    return focus.GetFocus();
  };
  EXPECT_EQ(press(sim::key::kDown), items[0]);
  EXPECT_EQ(press(sim::key::kUp), items[2]);
  EXPECT_EQ(press(sim::key::kTab), items[0]);
  EXPECT_EQ(press(sim::key::kRight), items[1]);
  // Even at both ends the moves stay inside this page, with no navigation mode set for it.
  EXPECT_TRUE(outer.Moves().empty());
}

TEST_F(PageContainerTest, SetupPageHandsLeftAndRightToItsTabBarAndReportsTheFocusedItem) {
  auto& outer = AddControl<CommandLog>(Root());
  auto& setup = AddPage<CVelkSetupPageContainer>(*outer.GetView());
  CallbackLog events;
  events.Attach(setup);
  struct TabBar : CControl {
    explicit TabBar(CView& view) : CControl(view) { SetClassInfo(&kHorizontalListContainerClass); }
    bool OnKey(KeyAction key) override {
      keys.push_back(key);
      return true;
    }
    std::vector<KeyAction> keys;
  };
  auto& tab_bar = AddControl<TabBar>(*setup.GetView());
  auto& page = AddPage(*setup.GetView(), {{Property::PageNavigationMode, PageNavigation::PassUpAtEnd}});
  const std::array items{AddItem(page, 0, 11).GetView(), AddItem(page, 100, 12).GetView()};
  CView* loose = AddItem(setup, 300, 13).GetView();
  Start();
  focus.SetFocus(items[0]);
  const auto press = [&](sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
  };
  // The first Right moves from item 11 to item 12. The second finds no further item, so the inner
  // page passes it up and the setup page hands it to the tab bar. Tab is passed up as well, but
  // goes on to the log.
  press(sim::key::kRight);
  press(sim::key::kRight);
  press(sim::key::kTab);
  EXPECT_EQ(focus.GetFocus(), items[1]);
  EXPECT_THAT(tab_bar.keys, ElementsAre(KeyAction::Right));
  EXPECT_THAT(events.types, ElementsAre(30, 30));
  // The numbers are the user data of the items: 11 from the SetFocus above, 12 from the first
  // Right.
  EXPECT_THAT(events.numbers, ElementsAre(11, 12));
  EXPECT_THAT(outer.Moves(), ElementsAre(command::kTab));

  // An item that is no page's raises no event.
  focus.SetFocus(loose);
  EXPECT_EQ(events.types.size(), 2);
}

}  // namespace

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/core/animation_manager.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using LoopTest = ToolkitTest;

struct Animated : Probe, CAnimationListener {
  Animated(CView& view, EventLog& log) : Probe(view, "a", log) {
    record.duration = 1000;
    record.listener = this;
  }
  void OnProgress(const ANIMATION_RECORD&) override { Note("progress"); }
  void OnRunEnded() override { Note("ended"); }
  ANIMATION_RECORD record;
};

TEST_F(LoopTest, ClickMovesTheFocusAndAnyMovementCancelsIt) {
  focus.SetFocus(AddProbe("a", 0).GetView());
  const Probe& b = AddProbe("b", 100);
  Start();
  machine.pointer->Click({130, 40});
  EXPECT_THAT(Settle(),
              ElementsAre("b enter", "b down", "a outside", "b up", "a blur", "b focus", "b click", "b enter"));
  EXPECT_EQ(b.last, SkIPoint::Make(30, 40));
  machine.pointer->Drag({130, 40}, {131, 40});
  EXPECT_THAT(Settle(), ElementsAre("b down", "b drag", "b up", "b enter"));

  machine.pointer->Press();
  Settle();
  application.ReleasePointerCapture();
  machine.pointer->Release();
  EXPECT_THAT(Settle(), ElementsAre("b up", "b enter"));

  machine.pointer->Click({131, 40}, sim::Button::Secondary);
  Settle();
  machine.pointer->MoveTo({50, 50});
  EXPECT_THAT(Settle(), ElementsAre("b leave", "a enter"));
}

// Whatever held the focus, a click gives it to the clicked control or to its nearest ancestor that may take it. A
// click on a backdrop, or on a part of the control around the focus, leaves the focus where it was.
TEST_F(LoopTest, ClickFocusesTheClickedControlWhateverHeldTheFocus) {
  CView& a = *AddProbe("a", 0).GetView();
  CView& b = *AddProbe("b", 100).GetView();
  CView& unfocusable = *AddProbe("c", 200).GetView();
  focus.RegisterFocusable(unfocusable, false);
  CView& inner = *AddProbe("inner", 0, b).GetView();  // Covers the left half of b.
  inner.SetWidth(50);
  CView& part = AddBox(b, SkIRect::MakeXYWH(50, 50, 50, 50), SK_ColorRED);  // Takes no focus itself.
  part.Options().pointer_target = true;
  CView& backdrop = AddBox(Root(), SkIRect::MakeXYWH(300, 0, 100, 100), SK_ColorGRAY);
  backdrop.Options().pointer_target = true;
  Start();

  const struct {
    CView* before;
    sim::Position at;
    CView* after;
  } clicks[] = {
      {nullptr, {50, 50}, &a},       {&a, {50, 50}, &a},      {nullptr, {180, 80}, &b},       {&a, {180, 80}, &b},
      {&inner, {180, 80}, &inner},   {&b, {120, 20}, &inner}, {nullptr, {350, 50}, nullptr},  {&a, {350, 50}, &a},
      {nullptr, {250, 50}, nullptr}, {&b, {250, 50}, &b},     {nullptr, {500, 300}, nullptr},
  };
  for (const auto& [before, at, after] : clicks) {
    if (before) focus.SetFocus(before);
    if (!before && focus.GetFocus()) focus.KillFocus(*focus.GetFocus());
    machine.pointer->Click(at);
    Settle();
    EXPECT_EQ(focus.GetFocus(), after) << at.x << "," << at.y;
  }
}

TEST_F(LoopTest, DialogOpenedByAPressTakesInputAndIgnoresWhatIsOutside) {
  Probe& opener = AddProbe("opener", 0);
  Probe& dialog = AddProbe("dialog", 200);
  focus.FocusFirst();
  opener.reactions["down"] = [&] {
    CInputRouter::GetInstance().PushRootView(*dialog.GetView());
    application.RunModalLoop();
    CInputRouter::GetInstance().PopRootView();
  };
  dialog.reactions["click"] = [&] { application.ExitModalLoop(); };
  Start();
  machine.pointer->Click({50, 50});
  machine.pointer->Click({60, 50});
  machine.pointer->Click({60, 50}, sim::Button::Secondary);
  EXPECT_THAT(Settle(), ElementsAre("opener enter", "opener up", "opener leave"));
  machine.pointer->Click({250, 50});
  EXPECT_THAT(Settle(), testing::IsSupersetOf({"dialog click", "opener down"}));
  machine.pointer->Click({50, 50});
  EXPECT_THAT(Settle(), Contains("opener click"));
}

TEST_F(LoopTest, KeysGoToTheFocusAndThenUpwards) {
  Probe& page = AddProbe("page", 0);
  Probe& a = AddProbe("a", 0, *page.GetView());
  Start();
  const auto press = [&](sim::Key key) {
    machine.keyboard->Press(key);
    return Settle();
  };
  EXPECT_THAT(press(sim::key::kEnter), IsEmpty());
  redraw.key_fallback_view = page.GetView();
  EXPECT_THAT(press(sim::key::kEnter), ElementsAre("page key"));
  focus.SetFocus(a.GetView());
  EXPECT_THAT(press(sim::key::kTab.With(EFI_LEFT_SHIFT_PRESSED)), ElementsAre("a focus", "a key", "page key"));
  machine.pointer->Wheel(-1);
  Settle();
  EXPECT_EQ(a.last_key, KeyAction::Down);

  a.GetView()->Options().key_pass_through = true;
  EXPECT_THAT(press(sim::key::kEnter), ElementsAre("page key"));
  AddProbe("b", 100).uses_keys = true;
  // Keys typed ahead of the screen each count: they wait for the passes that follow.
  machine.keyboard->Type(u"xyz");
  EXPECT_THAT(Settle(), ElementsAre("b key", "b key", "b key"));
}

TEST_F(LoopTest, FocusListStaysWholeThroughGroupChanges) {
  CView* a = AddProbe("a", 0).GetView();
  CView* const group[] = {CView::Create(&Root()), CView::Create(&Root())};
  focus.RegisterFocusable(*group[0], true);
  focus.InsertGroupAfter(*a, group);
  EXPECT_EQ(focus.Navigate(FocusStep::Last), group[1]);
  focus.ReorderGroup(std::array{group[1], group[0]});
  focus.FocusFirst();
  EXPECT_EQ(focus.Navigate(FocusStep::Previous), nullptr);
  EXPECT_EQ(focus.Navigate(FocusStep::Next), group[1]);
  focus.RegisterFocusable(*group[1], false);
  EXPECT_EQ(focus.Navigate(FocusStep::Next), group[0]);
  focus.SetFocus(group[0]);
  focus.RemoveGroupAfter(*a, group);
  EXPECT_EQ(focus.GetFocus(), nullptr);
  EXPECT_EQ(focus.Navigate(FocusStep::Last), a);
}

TEST_F(LoopTest, TimersKeepTheirPeriodsUntilStopped) {
  Probe& a = AddProbe("a", 0);
  auto& timers = CTimerService::GetInstance();
  timers.AddViewTimer(*a.GetView(), 10, 0);
  const TimerHandle ticker = timers.AddCallbackTimer(a, 1);
  Start();
  EXPECT_THAT(Settle(1s), testing::AllOf(Contains("a tick").Times(10), Contains("a timer").Times(1)));
  timers.Stop(ticker);
  EXPECT_THAT(Settle(1s), ElementsAre("a timer"));
}

TEST_F(LoopTest, AnimationEndsOnceThoughItsListenerRunsAModalLoop) {
  auto& animations = CAnimationManager::GetInstance();
  std::vector<ANIMATION_RECORD> stopped(400);  // They leave room for it.
  for (auto& record : stopped) {
    animations.Start(record);
    animations.Pause(record);
  }
  auto& control = AddControl<Animated>(Root(), log);
  control.reactions["ended"] = [&] {
    gSinglePassModal = true;
    application.RunModalLoop();
  };
  Start();
  animations.Start(control.record);
  EXPECT_THAT(Settle(1100ms), testing::Contains("a ended").Times(1));
}

TEST_F(LoopTest, AnimationPausesTurnsAndEnds) {
  auto& record = AddControl<Animated>(Root(), log).record;
  auto& animations = CAnimationManager::GetInstance();
  const auto progress_after = [&](sim::Duration time) {
    Settle(time);
    return record.progress;
  };
  Start();
  record.ping_pong = true;
  animations.Start(record);
  EXPECT_NEAR(progress_after(300ms), 0.3, 0.02);
  animations.Pause(record);
  Settle(500ms);
  animations.Resume(record);
  EXPECT_NEAR(progress_after(100ms), 0.4, 0.02);
  EXPECT_NEAR(progress_after(800ms), 0.8, 0.02);
  record.ping_pong = false;
  EXPECT_THAT(Settle(1s), Contains("a ended").Times(1));
  EXPECT_THAT(Settle(), IsEmpty());
}

TEST_F(LoopTest, ViewEventsAreDeferredAndMerged) {
  struct Node : CListenerNode {
    explicit Node(std::function<void()> action) : action(std::move(action)) {}
    void Invoke() override { action(); }
    std::function<void()> action;
  };
  CView& view = *CView::Create(&Root());
  view.AddEventHandler(*new Node([&] { log.push_back("of a removed view"); }), view_event::kLeftChanged);
  view.AddEventHandler(*new Node([&] { Root().RemoveChild(view); }), view_event::kLeftChanged);
  view.AddEventHandler(*new Node([&] { log.push_back("newest"); }), view_event::kLeftChanged);
  view.SetLeft(1);
  view.SetLeft(2);
  EXPECT_THAT(log, IsEmpty());
  CUpdateQueue::GetInstance().Flush();
  EXPECT_THAT(log, ElementsAre("newest"));
}

TEST_F(LoopTest, LayoutSeesARemovedChildAlive) {
  struct Layout : CLayoutManager {
    void Arrange(CView&) override {}
    void ChildRemoved(CView& view, CView& child) override { view.Options().tag = child.GetWidth(); }
  };
  Root().SetLayout(new Layout);
  Root().RemoveChild(*AddProbe("a", 0).GetView());
  EXPECT_EQ(Root().Options().tag, 100u);
}

// The view is hovered, captured, focused, remembered, animated and timed; one of its own handlers removes its page.
TEST_F(LoopTest, AViewMayBeDestroyedFromAnyOfItsHandlers) {
  CView* other = AddProbe("other", 200).GetView();
  Start();
  for (const char* event : {"draw", "width", "enter", "down", "drag", "up", "click", "leave", "outside", "focus",
                            "blur", "key", "timer", "tick", "progress", "ended"}) {
    CView& page = AddBox(Root(), SkIRect::MakeWH(100, 100), SK_ColorRED);
    auto& control = AddControl<Animated>(page, log);
    const Weak view = control.GetView();
    view->SetBounds(0, 0, 100, 100);
    view->SetBackgroundColor(SK_ColorBLUE);
    view->Options().pointer_target = page.Options().pointer_target = true;
    Root().SetRememberedFocus(view);
    redraw.key_fallback_view = view;
    focus.RegisterFocusable(*view, true);
    CTimerService::GetInstance().AddViewTimer(*view, 3, 0);
    CTimerService::GetInstance().AddCallbackTimer(control, 3);
    CAnimationManager::GetInstance().Start(control.record);
    control.reactions[event] = [&] { Root().RemoveChild(page); };

    view->SetWidth(90);
    focus.SetFocus(view);
    machine.pointer->Click({50, 50});
    machine.pointer->Drag({50, 50}, {60, 60});
    Settle();
    machine.keyboard->Press(sim::key::kEnter);
    machine.pointer->Click({250, 50});
    Settle(1100ms);

    EXPECT_EQ(view.Get(), nullptr) << event;
    EXPECT_EQ(Root().GetRememberedFocus(), nullptr) << event;
    EXPECT_THAT(Settle(500ms), IsEmpty()) << event;
    focus.EnsureFocus();
    EXPECT_EQ(focus.GetFocus(), other) << event;
    EXPECT_EQ(machine.screen->ColorAt(20, 20), 0x101820u) << event;
  }
}

}  // namespace

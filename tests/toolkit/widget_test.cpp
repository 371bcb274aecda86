/*
 * Puts widgets and windows on a simulated screen and checks how they draw, follow the pointer,
 * pass on commands and glide. Input takes two ways: some tests call Start and then move the
 * simulated pointer, with Settle giving time for events and animations, while others call a
 * widget's handlers directly. Add and Swipe share fixed places, so the expected positions follow
 * from a window at (100, 100) that is pressed at (200, 200). Results are read back as view
 * positions, as pixels or as the commands that a parent received.
 */
#include "toolkit/widgets/widget.h"

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/images/image_cache.h"

namespace {

using testing::ElementsAre;

// The place within the parent, which can be negative for scrolled content; GetRect counts from the
// screen instead.
SkIPoint PlaceOf(const CView& view) { return {view.GetLeft(), view.GetTop()}; }

// Keeps the commands in order of arrival, so that a repeated or missing one shows.
struct Container : CControl {
  using CControl::CControl;
  void OnCommand(uint32_t code) override { commands.push_back(code); }
  std::vector<uint32_t> commands;
};

// Touches itself after its callback, as real buttons do.
struct Button : CWidget {
  using CWidget::CWidget;
  void OnClick(const PointerEvent&) override {
    SendEvent(WidgetEventType::Activated);
    // The callback may have removed this widget from the tree by now, yet these calls still use
    // its members. It must therefore live until OnClick returns.
    SetState(WidgetState::Disabled);
    RefreshVisualState();
  }
};

class WidgetTest : public ToolkitTest {
 protected:
  template <typename Window>
  static Window& Add(CView& parent = Root()) {
    auto& window = AddControl<Window>(parent);
    window.GetView()->SetBounds(100, 100, 200, 200);
    window.GetView()->Options().pointer_target = true;
    return window;
  }

  // Goes `steps` times `step` from the middle of a window made by Add, and lets go.
  void Swipe(SkIPoint step, int steps) {
    machine.pointer->MoveTo({200, 200});
    machine.pointer->Press();
    Settle();
    for (int i = 1; i <= steps; ++i) {
      // Counted from the press, not from the last step: {-20, 5} eight times ends at (40, 240).
      machine.pointer->MoveTo({200 + i * step.x(), 200 + i * step.y()});
      Settle();
    }
    machine.pointer->Release();
    Settle();
  }

  SkColor PixelAt(int x, int y) {
    // Draws pending changes first; otherwise the bitmap could still show the state before them.
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }
};

TEST_F(WidgetTest, WindowDrawsItsFrameAroundTheClientView) {
  auto& window = Add<CWindow>();
  EXPECT_EQ(window.GetClientView().GetRect(), SkIRect::MakeXYWH(130, 130, 140, 140));
  const SkColor background = PixelAt(50, 50);
  window.frame.fill_color = SK_ColorRED;
  window.frame.corner_radius = 0;
  window.GetView()->Invalidate();
  EXPECT_EQ(PixelAt(111, 111), SK_ColorRED);
  // This pixel is inside the window's bounds but outside its frame, which leaves a margin for the
  // shadow that is checked below.
  EXPECT_EQ(PixelAt(107, 200), background);
  window.frame.corner_radius = 20;
  window.GetView()->SetShadow(true);
  EXPECT_NE(PixelAt(111, 111), SK_ColorRED);
  EXPECT_LT(SkColorGetB(PixelAt(107, 200)), SkColorGetB(background));
}

TEST_F(WidgetTest, DragEndsWithTheButtonThoughThePressedChildIsGone) {
  Start();
  for (bool CWindow::*mode : {&CWindow::move_by_drag, &CWindow::resize_by_drag, &CWindow::kinetic_scroll}) {
    auto& window = Add<CWindow>();
    window.*mode = true;
    CView& child = *Add<CWidget>(*window.GetView()).GetView();
    machine.pointer->MoveTo({250, 250});
    machine.pointer->Press();
    Settle();
    machine.pointer->MoveTo({255, 255});
    Settle();
    const SkIRect dragged = window.GetView()->GetRect();
    // Holds in all three modes: the drag of 5 pixels either shifts the window to 105..305 or
    // widens it to 100..305.
    ASSERT_EQ(dragged.right(), 305);
    // The press landed on the child, so the window has to learn of the release without it.
    window.GetView()->RemoveChild(child);
    machine.pointer->Release();
    Settle();
    machine.pointer->MoveTo({400, 400});
    Settle();
    EXPECT_EQ(window.GetView()->GetRect(), dragged);
  }
}

TEST_F(WidgetTest, DragMovesOrResizesWithinLimitsUntilTheRelease) {
  auto& window = Add<CWindow>();
  CView& view = *window.GetView();
  // Added after the window, so it is the last child until the drag brings the window to the front.
  AddProbe("other", 400);
  window.move_by_drag = window.resize_by_drag = window.kinetic_scroll = true;
  window.move_tracker.target.x.minimum = -1;
  Start();
  Swipe({-20, 5}, 8);
  machine.pointer->MoveTo({300, 300});
  Settle(1s);
  // With every mode on, moving wins: the size stays 200 and nothing glides on. The left edge would
  // reach 100 - 160 = -60 but is held at -1; the top goes to 140.
  EXPECT_EQ(view.GetRect(), SkIRect::MakeXYWH(-1, 140, 200, 200));
  EXPECT_EQ(Root().GetLastChild(), &view);

  window.move_by_drag = false;
  window.resize_tracker.target.y.maximum = 210;
  view.SetLeft(100);
  Swipe({10, 10}, 3);
  machine.pointer->MoveTo({10, 10});
  Settle();
  // The drag adds 30 to both sides: the width becomes 230, while the height stops at its limit of
  // 210.
  EXPECT_EQ(view.GetRect(), SkIRect::MakeXYWH(100, 140, 230, 210));
}

TEST_F(WidgetTest, OnlyALongSwipeFlingsAndAPressStopsIt) {
  auto& window = Add<CWindow>();
  CView& view = *window.GetView();
  window.kinetic_scroll = true;
  window.kinetic_scroller.SetAxisMode(AxisMode::Vertical);
  Start();
  // Neither swipe glides: the first covers 80 pixels but in four steps only, the second takes ten
  // steps but covers just 10 pixels.
  for (const auto& [step, steps] : {std::pair{20, 4}, {1, 10}}) {
    Swipe({0, step}, steps);
    Settle(2s);
    EXPECT_EQ(PlaceOf(view), SkIPoint::Make(100, 100 + step * steps));
    view.SetTop(100);
  }
  Swipe({2, 10}, 8);  // About 500 pixels a second, which glides 89.
  Settle(1s);
  // The swipe also went 16 pixels sideways, which the vertical axis mode ignores.
  EXPECT_EQ(view.GetLeft(), 100);
  EXPECT_NEAR(view.GetTop(), 180 + 89, 30);

  const int top = view.GetTop();
  window.kinetic_scroller.Fling({0, 700});
  window.kinetic_scroller.OnPress();
  Settle(1s);
  EXPECT_EQ(view.GetTop(), top);
}

TEST_F(WidgetTest, FlingEndsWhereSpeedStepAndLimitPutIt) {
  // The glide grows with the square of the speed: 700 gives 175 pixels, 100 only 3. With a step of
  // 100, a glide from 85 would end at 260 and goes on to 300; one from 65 would end at 240 and
  // falls back to 200. A maximum of 0 still counts as a limit, unlike an empty one.
  const struct {
    int start;
    double speed;
    int step;
    std::optional<int> maximum;
    int end;
  } cases[] = {{0, 700, 0, {}, 175},       {0, 100, 0, {}, 3},         {85, 700, 100, {}, 300}, {65, 700, 100, {}, 200},
               {-85, -700, 100, {}, -300}, {-415, 700, 100, {}, -100}, {-100, 700, 0, 0, 0},    {-100, 700, 0, -1, -1}};
  CView& view = AddBox(Root(), SkIRect::MakeWH(10, 10), SK_ColorRED);
  CKineticScroller scroller(AxisMode::Horizontal);
  scroller.SetTarget(&view);
  Start();
  for (const auto& [start, speed, step, maximum, end] : cases) {
    view.SetLeft(start);
    // One scroller serves all cases, so each sets the step and the limit anew, even to none.
    scroller.step = {step, 0};
    scroller.fling.x.maximum = maximum;
    scroller.Fling({speed, 0});
    Settle(550ms);
    EXPECT_EQ(view.GetLeft(), end) << "from " << start << " at " << speed;
  }
}

TEST_F(WidgetTest, HoverFocusAndKeysReachTheNearestListeningAncestor) {
  auto& container = AddControl<Container>(Root());
  // The view in between has no listener of its own, so commands must pass it to reach the
  // container.
  auto& widget = Add<CWidget>(*CView::Create(container.GetView()));
  widget.SetFocusable(true);
  widget.ToggleFocus();
  focus.SetFocus(widget.GetView());
  EXPECT_EQ(gLastFocusView, widget.GetView());
  widget.OnPointerEnter({});
  widget.OnPointerEnter({});
  widget.OnPointerLeave({});
  EXPECT_TRUE(widget.OnKey(KeyAction::PageDown));
  EXPECT_FALSE(widget.OnKey(KeyAction::Enter));
  widget.OnCommand(command::kTab);
  widget.OnCommand(command::kRevealFocus);
  // The second enter adds nothing, and neither Enter nor kTab gets through to the container.
  EXPECT_THAT(container.commands, ElementsAre(command::kFocusIn, command::kPointerEnter, command::kPointerLeave,
                                              command::kPageDown, command::kRevealFocus));
}

TEST_F(WidgetTest, StateChoosesTheFrameColoursAndZeroKeepsThem) {
  auto& widget = Add<CWidget>();
  widget.GetView()->SetFrameFill(true);
  widget.look.fill_colors = {.normal = SK_ColorRED, .disabled = SK_ColorGRAY, .hover = SK_ColorGREEN};
  const auto shown = [&] {
    widget.RefreshVisualState();
    return PixelAt(200, 200);
  };
  EXPECT_EQ(shown(), SK_ColorRED);
  widget.OnPointerEnter({});
  EXPECT_EQ(shown(), SK_ColorGREEN);
  widget.OnFocusIn();
  // No colour is given for the focus, so the hover colour stays.
  EXPECT_EQ(shown(), SK_ColorGREEN);
  widget.SetState(WidgetState::Disabled);
  EXPECT_EQ(shown(), SK_ColorGRAY);
  widget.SetState(WidgetState::Hidden);
  EXPECT_EQ(shown(), PixelAt(50, 50));
}

TEST_F(WidgetTest, HandShowsOnlyOverAWidgetWithAnItem) {
  auto* images = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  images->OpenPackage(&kDefaultImagePackageGuid);
  const SkBitmap* hand = CImageCache::GetInstance().GetByResource(kDefaultImagePackageGuid, image::kCursorHand);
  auto& widget = Add<CWidget>();
  widget.SetFocusable(true);
  widget.SetCallback([](uintptr_t, WIDGET_EVENT&) {});
  for (const uintptr_t user_data : {uintptr_t{0}, kNoUserData, uintptr_t{1}}) {
    widget.SetUserData(user_data);
    widget.OnPointerEnter({});
    // Compares the bitmaps' addresses, not their pixels. Both 0 and kNoUserData count as no item.
    EXPECT_EQ(redraw.cursor_view->GetBackgroundImage() == hand, user_data == 1);
    widget.OnPointerLeave({});
    EXPECT_NE(redraw.cursor_view->GetBackgroundImage(), hand);
  }
}

TEST_F(WidgetTest, AlignmentBringsAChildToAnEdge) {
  auto& widget = Add<CWidget>();
  CView& client = widget.GetClientView();
  CView& content = AddBox(client, SkIRect::MakeWH(600, 600), SK_ColorRED);
  const CView& row = AddBox(content, SkIRect::MakeXYWH(300, 400, 50, 20), SK_ColorBLUE);
  Start();
  widget.AnimateIntoAlignment(content, row, client, 5, ScrollAxis::Horizontal, Edge::Trailing);
  Settle(150ms);
  // The row's right edge is at 350 in the content and must end 5 pixels inside the client's width
  // of 200: 195 - 350 = -155.
  EXPECT_EQ(PlaceOf(content), SkIPoint::Make(-155, 0));
  widget.AnimateIntoAlignment(content, row, client, 5, ScrollAxis::Vertical, Edge::Trailing);
  Settle(50ms);
  // Comes while the vertical animation is still running towards 195 - 420 = -225. The move must
  // win and stay at 5 - 400 = -395, with the horizontal place kept.
  widget.MoveIntoAlignment(content, row, client, 5, Edge::Leading);
  Settle(150ms);
  EXPECT_EQ(PlaceOf(content), SkIPoint::Make(-155, -395));
}

TEST_F(WidgetTest, WidgetMayGoInItsCallbackOrWhileItIsDraggedOrFlung) {
  auto& button = Add<Button>();
  // A weak pointer, so that the test can see the view go without keeping it alive.
  const Weak<CView> view = button.GetView();
  button.SetUserData(reinterpret_cast<uintptr_t>(view.Get()));
  button.SetCallback([](uintptr_t own, WIDGET_EVENT&) { Root().RemoveChild(*reinterpret_cast<CView*>(own)); });
  Start();
  machine.pointer->Click({200, 200});
  Settle();
  EXPECT_EQ(view, nullptr);

  struct Vanishing : CWidget {
    explicit Vanishing(CView& own) : CWidget(own) {}
    void OnLeftChanged() override {
      // Add also changes the left edge, before the mode is set; without this condition the widget
      // would vanish while it is being set up.
      if (kinetic_scroll) Root().RemoveChild(*GetView());
    }
  };
  for (const bool flung : {false, true}) {
    auto& widget = Add<Vanishing>();
    const Weak<CView> own = widget.GetView();
    widget.kinetic_scroll = true;
    if (flung) {
      widget.kinetic_scroller.Fling({700, 700});
    } else {
      // The first step already removes the widget, so the second step and the release arrive
      // without it. From here on only the weak pointer may be used.
      Swipe({5, 5}, 2);
    }
    Settle(600ms);
    EXPECT_EQ(own, nullptr);
  }
}

}  // namespace

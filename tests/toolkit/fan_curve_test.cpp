/*
 * Tests the fan curve editor by dragging its points with a simulated pointer, and the fan graph by
 * comparing pixels of what it draws. The FanCurveTest constructor places five points, turns on
 * manual mode and saves them, so RestorePoints can bring kPlaces back between drags. Grab leaves
 * the pointer pressed and Drop releases it, which lets a test look at the editor in the middle of
 * a drag. Places are the top left corners of points in chart pixels, while the pointer and the
 * screenshots use screen pixels, offset by kChart.
 */
#include "toolkit/containers/fan_curve_container.h"

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/core/screen_scale.h"
#include "toolkit/text/tooltip.h"
#include "toolkit/widgets/fan_profile_graph.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SkIPoint kChart{50, 50};  // Where the editor's chart starts on the screen.
// Odd, so a point has an exact middle pixel, 10 from its left and top edges.
constexpr int kPointSize = 21;
// In rising x and falling y. As y grows downwards, the curve climbs from the lower left to the
// upper right, and a smaller y means a higher duty.
constexpr std::array<SkIPoint, 5> kPlaces{{{0, 225}, {100, 180}, {200, 120}, {300, 60}, {474, 0}}};
constexpr SkColor kAccent = 0xff1cecfe;

class FanCurveTest : public ToolkitTest {
 protected:
  FanCurveTest() {
    LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid);
    Screen().SetBackgroundColor(0xff15191e);
    auto& tip = AddControl<CTooltip>(Screen());
    // Set by hand, so that the redraw knows which view is the tooltip.
    redraw.tooltip_view = tip.GetView();
    tooltip = &tip;

    editor.GetView()->SetBounds(kChart.x(), kChart.y(), fan_curve::kChartWidth, fan_curve::kChartHeight);
    editor.GetView()->SetBackgroundColor(0xff1b2128);
    for (const SkIPoint place : kPlaces) {
      // Points are plain widgets; adding them to the content view is enough for the editor's
      // layout to count them.
      auto& point = AddControl<CWidget>(*editor.GetContentView());
      point.GetView()->SetBounds(place.x(), place.y(), kPointSize, kPointSize);
      point.GetView()->SetBackgroundColor(SK_ColorWHITE);
    }
    // In the preset modes the points are hidden and cannot be dragged.
    editor.SetMode(FanMode::Manual);
    // Must follow the placing of the points, since RestorePoints goes back to what is saved here.
    editor.SaveRestorePoints();
    // Attached last, so that nothing sent during the setup is noted.
    recorder.Attach(editor);
  }

  // The index must be below the layout's count. Removing a point moves the later ones down by one.
  CView& Point(size_t index) const { return *editor.GetLayout().PointAt(index); }
  SkIPoint PlaceOf(size_t index) const { return {Point(index).GetLeft(), Point(index).GetTop()}; }

  // Takes the point by its middle, and moves the pointer in steps until the point would be at `place` if nothing
  // held it back. The pointer stays pressed.
  void Grab(size_t index, SkIPoint place) {
    const SkIPoint middle{kPointSize / 2, kPointSize / 2};
    const SkIPoint from = SkIPoint{Point(index).GetAbsoluteX(), Point(index).GetAbsoluteY()} + middle;
    // Adding the same middle as in `from` makes the point's corner, and not the pointer, arrive at
    // `place`.
    const SkIPoint to = kChart + place + middle;
    machine.pointer->MoveTo({from.x(), from.y()});
    Settle();
    machine.pointer->Press();
    Settle();
    // The steps in between are rounded towards zero, but the fourth is exactly `to`, because the
    // distance times 4 / 4 is the distance again.
    for (int step = 1; step <= 4; ++step) {
      const SkIPoint at = from + SkIPoint{(to.x() - from.x()) * step / 4, (to.y() - from.y()) * step / 4};
      machine.pointer->MoveTo({at.x(), at.y()});
      Settle();
    }
  }

  void Drop() {
    machine.pointer->Release();
    Settle();
  }

  std::u16string TooltipText() const { return tooltip->GetLabel().GetText(); }

  SkColor PixelAt(SkIPoint chart_point) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(kChart.x() + chart_point.x(), kChart.y() + chart_point.y());
  }

  // Made before the constructor's body runs, which already places the points in it.
  CFanCurveContainer& editor = AddControl<CFanCurveContainer>(Root());
  CTooltip* tooltip;
  EventRecorder recorder;
};

TEST_F(FanCurveTest, ADraggedPointShowsItsTemperatureAndDutyAndReportsTheDrop) {
  Start();
  Grab(2, {248, 123});
  EXPECT_EQ(PlaceOf(2), SkIPoint::Make(248, 123));
  EXPECT_TRUE(tooltip->GetView()->IsVisible());
  EXPECT_EQ(TooltipText(), u"Temperature: 50°C\nFan Power Duty: 50%");
  EXPECT_EQ(tooltip->GetView()->GetWidth(), 140);
  SCOPED_TRACE(machine.screen->SavePng("fan_curve_dragging"));
  // Nothing is reported while the point is still held; the single event comes with the drop.
  EXPECT_THAT(recorder.Take(), IsEmpty());
  EXPECT_FALSE(editor.modified);

  Drop();
  EXPECT_THAT(recorder.Take(), ElementsAre("9"));
  EXPECT_TRUE(editor.modified);
  EXPECT_FALSE(tooltip->GetView()->IsVisible());
  EXPECT_TRUE(tooltip->GetView()->GetRect().isEmpty());
  // The first half takes the x values and the second half the y values, in the order of the
  // points.
  std::array<uint32_t, 10> points{};
  editor.GetPoints(points);
  EXPECT_THAT(points, ElementsAre(0, 100, 248, 300, 474, 225, 180, 123, 60, 0));

  // Saving copies the places into block.manual and counts the editor as unmodified again.
  editor.SaveRestorePoints();
  EXPECT_FALSE(editor.modified);
  EXPECT_EQ(editor.block.manual.x[2], 248u);
  EXPECT_EQ(editor.block.manual.y[2], 123u);
}

TEST_F(FanCurveTest, InnerPointsStayBetweenTheirNeighboursAndInDutyOrder) {
  // Since 248 pixels read as 50 degrees, a degree is nearly 5 pixels wide. Point 1 at 100 is at
  // about 20 degrees, so point 2 stops at 25, which is 124; point 2 at 200 is at about 40, so
  // point 1 stops at 35, which is 173. The gap of 5 degrees does not apply towards the end points:
  // point 1 may go to x 0, and point 3 as far as 475.
  const struct {
    size_t point;
    SkIPoint to;
    std::array<SkIPoint, 5> places;
  } cases[] = {
      // Left of point 1's right edge: 5 degrees right of point 1.
      {2, {90, 120}, {{{0, 225}, {100, 180}, {124, 120}, {300, 60}, {474, 0}}}},
      // Past the last point: at its temperature.
      {3, {480, 60}, {{{0, 225}, {100, 180}, {200, 120}, {475, 60}, {474, 0}}}},
      {1, {-30, 180}, {{{0, 225}, {0, 180}, {200, 120}, {300, 60}, {474, 0}}}},
      // Up to point 2's edge: 5 degrees left of it.
      {1, {190, 180}, {{{0, 225}, {173, 180}, {200, 120}, {300, 60}, {474, 0}}}},
      // Above point 3 lifts it along; below point 1 lowers that one; neither end point moves.
      {2, {200, 20}, {{{0, 225}, {100, 180}, {200, 20}, {300, 20}, {474, 0}}}},
      {2, {200, 400}, {{{0, 225}, {100, 225}, {200, 225}, {300, 60}, {474, 0}}}},
  };
  Start();
  for (const auto& [point, to, places] : cases) {
    Grab(point, to);
    Drop();
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(PlaceOf(i), places[i]) << "point " << i << " after dragging point " << point;
    }
    editor.RestorePoints();
    Settle();
    // An assertion, because a case that does not start from kPlaces proves nothing.
    for (size_t i = 0; i < kPlaces.size(); ++i) ASSERT_EQ(PlaceOf(i), kPlaces[i]);
  }
}

TEST_F(FanCurveTest, PresetModesDrawTheirCurveAndMoveNoPoint) {
  auto& block = editor.block;
  // The x values, then the y values. The two presets end at different heights, 10 and 40, so one
  // pixel at each height tells which curve is drawn.
  block.standard = {{0, 100, 200, 300, 400}, {240, 200, 150, 100, 10}};
  block.silent = {{0, 150, 250, 350, 450}, {240, 220, 180, 120, 40}};
  editor.SetMode(FanMode::Standard);
  Start();
  for (size_t i = 0; i < kPlaces.size(); ++i) EXPECT_FALSE(Point(i).IsVisible());
  EXPECT_EQ(PixelAt({450, 10}), kAccent);  // Level after the last point.
  EXPECT_NE(PixelAt({450, 40}), kAccent);
  SCOPED_TRACE(machine.screen->SavePng("fan_curve_standard"));

  // Tries to drag a hidden point. Neither this nor RestorePoints may move it while a preset is on.
  Grab(2, {50, 50});
  Drop();
  editor.RestorePoints();
  EXPECT_EQ(PlaceOf(2), kPlaces[2]);
  editor.SetMode(FanMode::Silent);
  // Silent ends at (450, 40) and runs on level from there.
  EXPECT_EQ(PixelAt({470, 40}), kAccent);
  EXPECT_NE(PixelAt({470, 10}), kAccent);
}

TEST_F(FanCurveTest, ChartPixelsFollowTheScreenScale) {
  gHorizontalScale = gVerticalScale = 1.25f;
  // 310 / 1.25 is 248, and 154 / 1.25 is 123.2, which reads as 123.
  Point(2).SetBounds(310, 154, kPointSize, kPointSize);  // 248 x 123 as designed.
  std::array<uint32_t, 10> points{};
  editor.GetPoints(points);
  EXPECT_EQ(points[2], 248u);
  EXPECT_EQ(points[7], 123u);

  editor.block.manual.x[3] = 400;
  editor.block.manual.y[3] = 40;
  editor.RestorePoints();
  // The block holds pixels as designed, so 400 and 40 become 500 and 50 on this screen.
  EXPECT_EQ(PlaceOf(3), SkIPoint::Make(500, 50));
  EXPECT_EQ(PlaceOf(2), SkIPoint::Make(kPlaces[2].x() * 5 / 4, kPlaces[2].y() * 5 / 4));
  // The factors are global and would otherwise carry over into the next test.
  gHorizontalScale = gVerticalScale = 1;
}

// The scale factors of another screen, until the end of the test.
class ScreenScale {
 public:
  // The design size is 1024 x 768, which gives factors of 1.
  ScreenScale(int width, int height) {
    gHorizontalScale = static_cast<float>(width) / 1024;
    gVerticalScale = static_cast<float>(height) / 768;
  }
  ~ScreenScale() { gHorizontalScale = gVerticalScale = 1; }
};

TEST_F(FanCurveTest, OnAWideScreenADraggedPointReadsAsDesigned) {
  const ScreenScale wide(1024, 600);
  // The constructor set the height before the scale changed. Only the height shrinks here, by 600
  // / 768 = 0.78125; the width keeps its factor of 1.
  editor.GetView()->SetHeight(fan_curve::ToScreenY(fan_curve::kChartHeight));
  editor.RestorePoints();  // The places as designed, on this screen.
  Start();
  Grab(2, {248, fan_curve::ToScreenY(123)});
  EXPECT_EQ(TooltipText(), u"Temperature: 50°C\nFan Power Duty: 50%");
  Drop();
  std::array<uint32_t, 10> points{};
  editor.GetPoints(points);
  EXPECT_EQ(points[2], 248u);
  // 123 becomes about 96 on this screen, and 96 / 0.78125 is 122.9, so reading it back has to
  // round to the nearest pixel.
  EXPECT_EQ(points[7], 123u);

  // Past point 1 it stops 5 degrees right of it, and above point 3 it lifts that one along.
  Grab(2, {20, 5});
  Drop();
  editor.GetPoints(points);
  // The pointer asked for y 5 on the screen, which is 6.4 as designed and reads as 6, for the
  // dragged point and the one it lifted.
  EXPECT_THAT(points, ElementsAre(0, 100, 124, 300, 474, 225, 180, 6, 6, 0));
}

TEST_F(FanCurveTest, TheTooltipStaysOffWhereItWouldLeaveTheScreen) {
  Start();
  for (const auto& [pointer_x, shown] : {std::pair{524, true}, {525, false}}) {
    // Undoes the sums in Grab, so that the pointer ends exactly at pointer_x: for 524 the place is
    // 464. The two cases are one pixel apart and fix the limit.
    Grab(3, {pointer_x - kChart.x() - kPointSize / 2, 60});
    EXPECT_EQ(tooltip->GetView()->IsVisible(), shown) << pointer_x;
    Drop();
    editor.RestorePoints();
  }
}

TEST_F(FanCurveTest, ARemovedPointIsForgottenEvenDuringItsDrag) {
  Start();
  Grab(2, {230, 100});
  // Holds on to the view, which is still used after it has left its parent.
  Ref removed = &Point(2);
  editor.GetContentView()->RemoveChild(*removed);
  EXPECT_EQ(editor.GetLayout().Count(), 4u);
  EXPECT_FALSE(removed->Options().pointer_target);
  machine.pointer->MoveTo({400, 100});
  Settle();
  Drop();
  // The layout no longer watches this view, so its new place must stand uncorrected.
  removed->SetLeft(10);
  Settle();
  EXPECT_EQ(removed->GetLeft(), 10);
  std::array<uint32_t, 10> points{};
  editor.GetPoints(points);
  // With four points left, the fifth slot of each half is zero, and the y values still start at
  // the sixth slot.
  EXPECT_THAT(points, ElementsAre(0, 100, 300, 474, 0, 225, 180, 60, 0, 0));

  // No more than eleven points are kept.
  for (int i = 0; i < 10; ++i) AddControl<CWidget>(*editor.GetContentView());
  // Four points were left and ten are added, which would make fourteen.
  EXPECT_EQ(editor.GetLayout().Count(), CFanCurveLayout::kMaxPoints);
}

class FanGraphTest : public ToolkitTest {
 protected:
  FanGraphTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  SkColor PixelAt(int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }

  CFanProfileGraph& AddGraph(std::array<uint8_t, 16> scale, int left) {
    auto& graph = AddControl<CFanProfileGraph>(Root());
    // Tests address pixels as the graph's left or top of 100 plus an offset inside its 200 x 80
    // area.
    const PropertyRecord properties[] = {{Property::Left, left},
                                         {Property::Top, 100},
                                         {Property::Width, 200},
                                         {Property::Height, 80},
                                         {Property::Background, 0xff1b2128},
                                         {Property::FanGraphScale, Bytes(scale)}};
    graph.ApplyProperties(properties);
    return graph;
  }
};

TEST_F(FanGraphTest, HistoryFillsUnderItsSamplesUnlessThereIsNoMaximum) {
  constexpr std::array<uint8_t, 16> kMaximum100{0, 0, 0, 0, 0, 0, 100, 0};
  auto& graph = AddGraph(kMaximum100, 20);
  auto& flat = AddGraph({}, 240);
  for (auto* each : {&graph, &flat}) {
    // 200 samples for 200 columns: the left half of the graph shows 50 and the right half 100.
    // With 100 as the maximum, the left fill reaches halfway up, so row 70 is filled there and row
    // 20 is not.
    for (uint16_t i = 0; i < 200; ++i) each->AppendSample(i < 100 ? 50 : 100);
  }
  ASSERT_EQ(graph.Samples().size(), 200u);
  const SkColor empty = PixelAt(20 + 50, 100 + 20);
  EXPECT_NE(PixelAt(20 + 50, 100 + 70), empty);   // Under the half-way samples,
  EXPECT_EQ(PixelAt(20 + 50, 100 + 20), empty);   // not above them;
  EXPECT_NE(PixelAt(20 + 150, 100 + 20), empty);  // under the full ones everywhere.
  EXPECT_EQ(PixelAt(240 + 150, 100 + 70), PixelAt(240 + 150, 100 + 20));
  SCOPED_TRACE(machine.screen->SavePng("fan_graph_history"));
}

TEST_F(FanGraphTest, ASelectorDrawsTheCurveOfTheBlocksMode) {
  auto& graph = AddGraph({1}, 20);
  // Read before the block has a curve, to compare with later.
  const SkColor background = PixelAt(20 + 180, 100 + 10);
  graph.block.mode = static_cast<uint32_t>(FanMode::Turbo);
  graph.block.turbo = {{0, 40, 80, 120, 160}, {70, 60, 40, 20, 10}};
  // The block is written directly, so the view has to be told to draw again.
  graph.GetView()->Invalidate();
  // The hairline along y 10 covers half of each row beside it.
  EXPECT_GT(SkColorGetB(PixelAt(20 + 180, 100 + 10)), SkColorGetB(background) + 50);
  EXPECT_EQ(PixelAt(20 + 180, 100 + 30), background);
  SCOPED_TRACE(machine.screen->SavePng("fan_graph_curve"));
  // No curve belongs to this mode, so the graph must stay empty.
  graph.block.mode = 7;
  graph.GetView()->Invalidate();
  EXPECT_EQ(PixelAt(20 + 180, 100 + 10), background);
}

TEST_F(FanGraphTest, TicksReachTheOwnerUntilTheGraphGoes) {
  EventRecorder recorder;
  auto& graph = AddGraph({}, 20);
  recorder.Attach(graph);
  graph.StartTicking(2);
  Start();
  Settle(500ms);
  EXPECT_THAT(recorder.Take(), ElementsAre("23", "23"));
  // Also ends the graph's use of the recorder, a local whose address it holds as user data.
  Root().RemoveChild(*graph.GetView());
  Settle(500ms);
  EXPECT_THAT(recorder.Take(), IsEmpty());
}

}  // namespace

// The fan control page: what it shows of the fans, and that only the user's choices reach the settings and the chip.
#include "gui/fans/fan_page.h"

#include "board/fan_optimizer/fan_optimizer.h"
#include "gui/pages/front_pages.h"
#include "tests/gui/fans/fans_fixture.h"
#include "toolkit/containers/fan_curve_container.h"

namespace {

constexpr UINT32 kFanListKey = 43014;
constexpr UINT32 kChartAreaKey = 43021;
constexpr UINT32 kManualKey = 43029;
constexpr UINT32 kSilentKey = 43026;
constexpr UINT32 kFanOffKey = 43030;
constexpr UINT32 kUndoKey = 43033;
constexpr UINT32 kApplyKey = 43080;
constexpr UINT32 kOptimizeAllKey = 43015;

TEST(FanChartPixels, RunFromTheLeftAndFromTheTop) {
  const struct {
    std::array<UINT32, 10> curve;
    std::array<UINT32, 10> pixels;
  } cases[] = {
      {{0, 25, 50, 75, 100, 0, 51, 128, 204, 255}, {0, 124, 248, 371, 495, 246, 197, 123, 49, 0}},
      {{10, 20, 30, 40, 60, 255, 255, 0, 0, 77}, {50, 99, 149, 198, 297, 0, 0, 246, 246, 172}},
  };
  for (const auto& c : cases) {
    std::array<UINT32, 10> pixels = c.curve;
    CurveToPixels(pixels.data(), kChartWidth, kChartHeight);
    EXPECT_EQ(pixels, c.pixels);
    // Back again, to within the rounding of whole pixels and percents.
    PixelsToCurve(pixels.data());
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(pixels[i], c.curve[i], 3) << i;
  }
  // Values past the chart stay at its edges instead of wrapping.
  std::array<UINT32, 10> wild = {UINT32_MAX, 0, 0, 0, 0, UINT32_MAX, 0, 0, 0, 0};
  CurveToPixels(wild.data(), kChartWidth, kChartHeight);
  EXPECT_EQ(wild[5], 0u);
}

class FanPage : public FansTest {
 protected:
  static MENU_NODE& NodeAt(UINT32 key) {
    MENU_NODE* node = FindNodeByKey(gFanPage, key);
    EXPECT_NE(node, nullptr) << key;
    return *node;
  }
  static void Press(UINT32 key) {
    MENU_ITEM& item = *NodeAt(key).item;
    item.data->on_activate(item, nullptr);
  }
  static std::vector<MENU_NODE*> Fans() { return Children(NodeAt(kFanListKey)); }
  static CFanCurveContainer& Chart(size_t fan) {
    return *static_cast<CFanCurveContainer*>(Children(NodeAt(kChartAreaKey))[fan]->widget.Get());
  }
  static WidgetState StateOf(UINT32 key) { return NodeAt(key).widget->GetState(); }
};

TEST_F(FanPage, OpeningShowsBothFansAndWritesNothing) {
  const Buffer working = ToBuffer(WorkingCopy(kFanSettingsName));
  const Buffer stored = *ReadVariable(kFanSettingsName, kFanSettingsGuid);
  OpenFanPage();
  Draw();
  machine.screen->SavePng("fan_page");
  ASSERT_NE(gFanPage, nullptr);
  EXPECT_EQ(gShownPage, gFanPage);
  ASSERT_EQ(Fans().size(), 2u);
  EXPECT_EQ(Shown(*Fans()[0]), "CPU FAN");
  EXPECT_EQ(Shown(*Fans()[1]), "CHA1 FAN");
  EXPECT_EQ(Chart(0).GetMode(), FanMode::Standard);
  // Moving the focus over the modes chooses none of them.
  for (const UINT32 key : {kSilentKey, kManualKey}) {
    CApplication::GetInstance().SetFocus(NodeAt(key).widget->GetView());
    Draw();
  }
  // The focus on the list greys the chart's controls, and choosing the fan shows its chart again.
  CApplication::GetInstance().SetFocus(Fans()[0]->widget->GetView());
  Draw();
  machine.screen->SavePng("fan_page_list_focus");
  EXPECT_TRUE(NodeAt(kManualKey).widget->greyed_look);
  machine.keyboard->Press(sim::key::kEnter);
  Draw();
  EXPECT_EQ(Chart(0).GetView()->IsVisible(), true);
  EXPECT_THAT(chip.Take(), testing::IsEmpty());
  EXPECT_EQ(ToBuffer(WorkingCopy(kFanSettingsName)), working);
  EXPECT_EQ(*ReadVariable(kFanSettingsName, kFanSettingsGuid), stored);
  // Undo and Apply wait for an edit; a fan driven by pulse width cannot be switched off.
  EXPECT_EQ(StateOf(kUndoKey), WidgetState::Disabled);
  EXPECT_EQ(StateOf(kApplyKey), WidgetState::Disabled);
  EXPECT_FALSE(NodeAt(kFanOffKey).View()->IsVisible());
  // Esc goes back to the page that was current.
  BuildFrontPage();
  gCurrentPage = gFrontPage;
  machine.keyboard->Press(sim::key::kEscape);
  Draw();
  EXPECT_EQ(gShownPage, gFrontPage);
}

TEST_F(FanPage, AModeButtonProgramsTheShownFanAtOnce) {
  OpenFanPage();
  Draw();
  Press(kSilentKey);
  EXPECT_EQ(Settings().cpu_profile_mode, kFanSilent);
  EXPECT_FALSE(chip.Writes().empty());
  Press(kManualKey);
  EXPECT_EQ(Settings().cpu_profile_mode, kFanManual);
  EXPECT_EQ(Chart(0).GetMode(), FanMode::Manual);
  EXPECT_FALSE(chip.Writes().empty());
}

// Undo takes back the fan-off choice with the points, so that the next Apply stores what was applied before.
TEST_F(FanPage, UndoRestoresTheFanOffChoice) {
  Settings().chassis_control = FanControl::Voltage;
  OpenFanPage();
  Draw();
  MENU_ITEM& chassis = *Fans()[1]->item;
  chassis.data->on_activate(chassis, nullptr);
  // The chassis fan by voltage may stop, but only a manual curve says below which temperature.
  EXPECT_TRUE(NodeAt(kFanOffKey).View()->IsVisible());
  EXPECT_EQ(StateOf(kFanOffKey), WidgetState::Disabled);
  Press(kManualKey);
  Draw();
  machine.screen->SavePng("fan_page_manual");
  EXPECT_TRUE(NodeAt(kFanOffKey).View()->IsVisible());
  EXPECT_EQ(StateOf(kFanOffKey), WidgetState::Normal);

  Press(kFanOffKey);
  EXPECT_TRUE(Chart(1).fan_off);
  EXPECT_EQ(StateOf(kUndoKey), WidgetState::Normal);
  Press(kUndoKey);
  EXPECT_FALSE(Chart(1).fan_off);
  EXPECT_EQ(StateOf(kUndoKey), WidgetState::Disabled);
  Press(kApplyKey);
  EXPECT_EQ(Settings().chassis_fan_off, 0);

  Press(kFanOffKey);
  Press(kApplyKey);
  EXPECT_EQ(Settings().chassis_fan_off, 1);
  EXPECT_EQ(Settings().chassis_control, FanControl::Voltage);
}

// The toolbar's button shows its tip under the pointer and opens the page when chosen.
TEST_F(FanPage, TheToolbarButtonOpensThePage) {
  MENU_ITEM button;
  const Value entered = NumberValue(0);
  OnFanButton(button, &entered);
  EXPECT_EQ(gFanPage, nullptr);
  OnFanButton(button, nullptr);
  ASSERT_NE(gFanPage, nullptr);
  EXPECT_EQ(gShownPage, gFanPage);
}

// The charts follow the new calibration: the chassis fan now turns from 25 % (duty 64) instead of 51.
TEST_F(FanPage, OptimizeAllShowsTheCurvesOfTheNewCalibration) {
  ASSERT_EQ(machine.firmware.LoadDriver(board::FanOptimizerEntry, {{0xB0A2F, 2}}), EFI_SUCCESS);
  OpenFanPage();
  Draw();
  EXPECT_EQ(Chart(1).block.minimum_duty, 51u);
  Press(kOptimizeAllKey);
  Draw();
  EXPECT_EQ(Chart(1).block.minimum_duty, 64u);
  EXPECT_EQ((*ActiveFanProfiles())[1].curves[kManualCurve].duty[0], 64u);
  EXPECT_THAT(chip.Writes(), testing::IsEmpty());
}

TEST_F(FanPage, DraggingAPointBackLeavesNothingToApply) {
  OpenFanPage();
  Draw();
  Press(kManualKey);
  Draw();
  CView& middle = *Chart(0).GetLayout().PointAt(2);
  MENU_ITEM& chart = *Children(NodeAt(kChartAreaKey))[0]->item;
  const int top = middle.GetTop();
  for (const auto& [moved_to, undoable] : {std::pair{top - 20, true}, {top, false}}) {
    middle.SetTop(moved_to);
    chart.data->on_activate(chart, nullptr);
    EXPECT_EQ(StateOf(kUndoKey), undoable ? WidgetState::Normal : WidgetState::Disabled) << moved_to;
    EXPECT_EQ(StateOf(kApplyKey), undoable ? WidgetState::Normal : WidgetState::Disabled) << moved_to;
  }
}

// Each fan keeps its chart: a drag not yet applied can still be undone after the other fan was shown.
TEST_F(FanPage, ADragWaitsForUndoWhileTheOtherFanIsShown) {
  OpenFanPage();
  Draw();
  Press(kManualKey);
  Draw();
  CView& middle = *Chart(0).GetLayout().PointAt(2);
  const int top = middle.GetTop();
  middle.SetTop(top - 20);
  Chart(0).modified = true;  // As the release that ends a drag leaves it.
  MENU_ITEM& chart = *Children(NodeAt(kChartAreaKey))[0]->item;
  chart.data->on_activate(chart, nullptr);
  for (const size_t fan : {1, 0}) {
    MENU_ITEM& button = *Fans()[fan]->item;
    button.data->on_activate(button, nullptr);
    Draw();
    // The chassis fan has nothing to undo; the CPU fan's drag is still there.
    EXPECT_EQ(StateOf(kUndoKey), fan == 0 ? WidgetState::Normal : WidgetState::Disabled) << fan;
  }
  Press(kUndoKey);
  EXPECT_EQ(middle.GetTop(), top);
}

// Without the board's fan settings the page shows no fan, and its buttons do nothing.
TEST_F(FanPage, WithoutFanSettingsShowsNoFanAndProgramsNothing) {
  ReplaceWorkingCopy(kFanSettingsName, {});
  OpenFanPage();
  Draw();
  ASSERT_NE(gFanPage, nullptr);
  EXPECT_TRUE(Fans().empty());
  for (const UINT32 key : {kManualKey, kSilentKey, kFanOffKey, kUndoKey, kApplyKey, kOptimizeAllKey}) Press(key);
  Draw();
  EXPECT_THAT(chip.Take(), testing::IsEmpty());
}

}  // namespace

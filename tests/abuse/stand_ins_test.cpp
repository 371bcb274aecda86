// The board without one of its optional drivers or devices in turn. Each power-on either opens the setup, whose every
// tab is visited and which lets the POST flow go on, or boots without it when it cannot run.
#include <gmock/gmock.h>

#include <variant>

#include "board/fan_optimizer/fan_optimizer.h"
#include "board/hardware_monitor/hardware_monitor.h"
#include "board/onscreen_keyboard/onscreen_keyboard.h"
#include "platform/owners.h"
#include "platform/protocols/post_milestones.h"
#include "tests/abuse/power_on.h"

namespace {

// The board's drivers that the whole board of the other tests leaves out; here they are there unless named absent.
enum class ExtraDriver { HardwareMonitor, FanOptimizer, OnScreenKeyboard };

struct ExtraDriverRow {
  ExtraDriver driver;
  sim::ImageEntry entry;
};

std::vector<ExtraDriverRow> ExtraDrivers() {
  return {{ExtraDriver::HardwareMonitor, board::HardwareMonitorEntry},
          {ExtraDriver::FanOptimizer, board::FanOptimizerEntry},
          {ExtraDriver::OnScreenKeyboard, board::OnScreenKeyboardEntry}};
}

// What the user meets without it.
enum class Without {
  Setup,             // The setup opens as ever.
  NoSetupKey,        // No key reaches the POST flow, which boots.
  SetupCannotStart,  // The setup key is taken, but the graphical setup cannot run: it returns at once, and the board
                     // boots.
};

struct StandInCase {
  std::string name;
  std::variant<BoardPart, ExtraDriver> absent;
  Without expected;
};

std::vector<StandInCase> StandIns() {
  return {
      {"TextConsole", BoardPart::TextConsole, Without::Setup},
      {"Keyboard", BoardPart::Keyboard, Without::NoSetupKey},
      {"Graphics", BoardPart::Graphics, Without::SetupCannotStart},
      {"Settings", BoardPart::Settings, Without::Setup},
      {"ConsoleControl", BoardPart::ConsoleControl, Without::Setup},
      // The POST flow reads its hot keys through it alone.
      {"KeyCodeInput", BoardPart::KeyCodeInput, Without::NoSetupKey},
      {"FastBoot", BoardPart::FastBoot, Without::Setup},
      {"SetupForms", BoardPart::SetupForms, Without::Setup},
      {"ImageResources", BoardPart::ImageResources, Without::Setup},
      {"Fonts", BoardPart::Fonts, Without::Setup},
      {"Tablet", BoardPart::Tablet, Without::Setup},
      {"PointerDriver", BoardPart::PointerDriver, Without::SetupCannotStart},
      {"Sensors", BoardPart::Sensors, Without::Setup},
      {"MemoryProfile", BoardPart::MemoryProfile, Without::Setup},
      {"HardwareMonitor", ExtraDriver::HardwareMonitor, Without::Setup},
      {"FanOptimizer", ExtraDriver::FanOptimizer, Without::Setup},
      {"OnScreenKeyboard", ExtraDriver::OnScreenKeyboard, Without::Setup},
  };
}

void PrintTo(const StandInCase& it, std::ostream* out) { *out << it.name; }

class EachStandIn : public testing::TestWithParam<StandInCase> {};

TEST_P(EachStandIn, AbsentLeavesABoardThatBootsOrOpensTheSetup) {
  const StandInCase& it = GetParam();
  std::set<BoardPart> without;
  if (const auto* part = std::get_if<BoardPart>(&it.absent)) without.insert(*part);
  PoweredBoard board(without);
  UINT16 file = 0;
  for (const ExtraDriverRow& extra : ExtraDrivers()) {
    ++file;
    if (it.absent != decltype(it.absent)(extra.driver)) {
      EXPECT_EQ(board.machine.firmware.LoadDriver(extra.entry, {{0xB0A2E, file}}), EFI_SUCCESS);
    }
  }

  int setups = 0;
  Event returned;
  returned.CreateProtocolNotify(
      kSetupReturnedGuid, [](EFI_EVENT, void* count) EFIAPI { ++*static_cast<int*>(count); }, &setups);

  const bool opened = board.EnterSetup();
  if (it.expected == Without::Setup) {
    ASSERT_TRUE(opened);
    board.WalkEveryTab();
    EXPECT_TRUE(board.InSetup());
    EXPECT_TRUE(board.LeaveSetupAndBoot());
    return;
  }
  EXPECT_FALSE(opened);
  EXPECT_EQ(board.machine.firmware.Finish(), sim::Outcome::Booted);
  EXPECT_EQ(setups, it.expected == Without::SetupCannotStart ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(OneAbsent, EachStandIn, testing::ValuesIn(StandIns()),
                         [](const testing::TestParamInfo<StandInCase>& info) { return info.param.name; });

}  // namespace

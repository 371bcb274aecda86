// The POST flow's boot menu inside the graphical setup: what Esc, "Enter Setup" and a choice boot.
#include <gmock/gmock.h>

#include "boot/options/boot_items.h"
#include "boot/options/option_list.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "gui/session/session.h"
#include "platform/text.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"
#include "toolkit/core/application.h"

namespace {

using sim::Outcome;
using testing::ElementsAre;
namespace key = sim::key;

// Items 0 to 2 are B (inactive), A and C; each program comes back, so the menu's choice and then the others boot.
class BootDeviceMenuTest : public testing::Test {
 protected:
  BootDeviceMenuTest() {
    const std::pair<std::u16string, UINT32> programs[] = {
        {u"B", 0}, {u"A", LOAD_OPTION_ACTIVE}, {u"C", LOAD_OPTION_ACTIVE}};
    UINT16 number = 0;
    for (const auto& [name, attributes] : programs) {
      const std::u16string file = u"\\" + name;
      disk.Files().AddFile(file, machine.firmware.MakeApplication(Narrow(name), [](auto...) { return EFI_ABORTED; }));
      LoadOption option = MakeOption(disk.ShortPathTo(file), attributes);
      option.description = name;
      StoreBootOption(++number, option);
    }
    StoreOrder({1, 2, 3});
    machine.PowerOn();
    BuildBootOptionLists();
    gPostStatus = PostStatus::BootMenu;
  }

  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (const auto& start : machine.firmware.ImageStarts()) names.push_back(start.name);
    return names;
  }

  void Start() {
    machine.firmware.Start([] { RunGraphicalSetup(); });
    Settle();
  }
  void Settle() { machine.firmware.RunFor(300ms); }
  void Leave() {
    CApplication::GetInstance().Quit();
    Settle();
  }
  bool InSession() const { return gInGraphicalSetup && machine.firmware.CurrentOutcome() == Outcome::Running; }

  SimBoard machine{{}, {{1024, 768}}};
  sim::Disk disk;
};

TEST_F(BootDeviceMenuTest, EscapeBootsTheFirstEnabledItemAndThenTheOthers) {
  Start();
  machine.keyboard->Press(key::kEscape);
  Settle();
  EXPECT_THAT(Started(), ElementsAre("A", "C"));
  EXPECT_EQ(gBootNowSelection, 1);
  // Nothing booted for good, so the setup follows.
  EXPECT_TRUE(InSession());
  EXPECT_TRUE(gSessionPrepared);
  Leave();
}

TEST_F(BootDeviceMenuTest, EnterSetupIsTheLastItemAndBootsNothing) {
  Start();
  EXPECT_TRUE(machine.text->Showed(u"Please select boot device:"));
  EXPECT_FALSE(machine.text->Showed(u"B"));
  machine.keyboard->PressSlowly({key::kUp, key::kEnter});  // Round to the last.
  Settle();
  EXPECT_THAT(Started(), ElementsAre());
  EXPECT_TRUE(InSession());
  EXPECT_EQ(gPostStatus, PostStatus::InSetup);
  Leave();
}

TEST_F(BootDeviceMenuTest, AChosenItemBootsFirst) {
  Start();
  machine.keyboard->PressSlowly({key::kDown, key::kEnter});
  Settle();
  EXPECT_THAT(Started(), ElementsAre("C", "A"));
  EXPECT_EQ(gBootNowSelection, 2);
  Leave();
}

}  // namespace

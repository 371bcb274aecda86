// The POST flow's boot menu inside the graphical setup: what Esc, "Enter Setup" and a choice boot.
#include <gmock/gmock.h>

#include "boot/options/boot_items.h"
#include "boot/options/option_list.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/menu/page_display.h"
#include "gui/pages/advanced_frame.h"
#include "gui/session/session.h"
#include "platform/text.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/widget.h"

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

  // Whether a widget of the page, or of a node under it, shows that text.
  static bool Shows(const MENU_NODE* node, std::u16string_view text) {
    if (!node) return false;
    const CWidget* widget = node->widget.Get();
    const auto* shown = widget ? std::get_if<std::u16string>(&widget->GetDisplayValue()) : nullptr;
    if (shown && *shown == text) return true;
    for (const MENU_NODE* child = node->first_child; child; child = child->next) {
      if (Shows(child, text)) return true;
    }
    return false;
  }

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
  // The setup's option popup, not the POST services' text menu, and without the inactive B.
  ASSERT_EQ(GetShownPage(), gOptionPopupPage);
  EXPECT_TRUE(Shows(gOptionPopupPage, u"Please select boot device:"));
  EXPECT_THAT(OfferedOptionTexts(), ElementsAre(u"A", u"C", u"Enter Setup"));
  EXPECT_FALSE(machine.text->Showed(u"Please select boot device:"));
  machine.keyboard->PressSlowly({key::kEnd, key::kEnter});
  Settle();
  EXPECT_THAT(Started(), ElementsAre());
  EXPECT_TRUE(InSession());
  EXPECT_EQ(gPostStatus, PostStatus::InSetup);
  EXPECT_EQ(GetShownPage(), gAdvancedFrame);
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

// The setup entered twice in one boot the way a user gets there: its key during POST, and the POST flow coming back to
// it when nothing booted; each time the user leaves by an exit action.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/post_status.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/page_display.h"
#include "platform/owners.h"
#include "platform/protocols/post_milestones.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "platform/variables/setup.h"
#include "tests/gui/session/user_session.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/stored_options.h"

namespace {

namespace key = sim::key;
using sim::Outcome;

class Reentry : public UserSession {
 protected:
  Reentry() {
    StoreBootOption(1, MakeOption(disk.PathTo(u"\\system.efi")));
    StoreOrder({1});
    machine.PowerOn();
    returned.CreateProtocolNotify(
        kSetupReturnedGuid, [](EFI_EVENT, void* count) EFIAPI { ++*static_cast<int*>(count); }, &setups_left);
  }

  bool ShowsStartTab() const {
    const MENU_NODE* page = FindPageNodeByFormId(frame_form::kStartTab);
    return gInGraphicalSetup && page && page->View() && page->View()->IsVisible() && gShownEnginePage == page;
  }

  static SETUP_VARIABLE StoredSetup() {
    SETUP_VARIABLE setup{};
    const Buffer stored = ReadVariable(kSetupVariableName, kSetupVariableGuid).value_or(Buffer());
    std::copy_n(stored.begin(), std::min(stored.size(), sizeof(setup)), reinterpret_cast<UINT8*>(&setup));
    return setup;
  }

  // A confirmation is up in front of the frame.
  static bool AsksToLeave() { return gInGraphicalSetup && GetShownPage() && GetShownPage() != gAdvancedFrame; }

  sim::Disk disk;  // Without the loader that its boot option names, until the test puts it there.
  int setups_left = 0;

 private:
  Event returned;
};

TEST_F(Reentry, IsEnteredByItsKeyAndAfterAFailedBootAndLeftByTheUserEachTime) {
  machine.keyboard->Press(key::kDelete);
  machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
  machine.firmware.RunFor(1s);
  ASSERT_TRUE(ShowsStartTab());

  // A change, then Esc on a tab, which asks whether to leave without saving; Enter says yes. Nothing boots, so the
  // setup comes back, built afresh and without the change.
  ClickTab("Boot");
  ASSERT_THAT(ShownTexts(), testing::Contains("Fast Boot [Disabled]"));
  Press(u'+');
  ASSERT_THAT(ShownTexts(), testing::Contains("Fast Boot [Enabled]"));
  Press(key::kEscape);
  ASSERT_TRUE(AsksToLeave());
  Press(key::kEnter);
  machine.firmware.RunFor(1s);
  EXPECT_EQ(setups_left, 1);
  ASSERT_TRUE(ShowsStartTab());
  EXPECT_FALSE(AsksToLeave());
  EXPECT_EQ(StoredSetup().fast_boot, 0);
  ClickTab("Boot");
  EXPECT_THAT(ShownTexts(), testing::Contains("Fast Boot [Disabled]"));

  // The change once more, and Save Changes & Exit; now the loader is there and boots.
  Press(u'+');
  disk.Files().AddFile(u"\\system.efi", machine.firmware.MakeApplication("system"));
  ClickTab("Exit");
  ClickRow("Save Changes & Exit");
  ASSERT_TRUE(AsksToLeave());
  Press(key::kEnter);
  EXPECT_EQ(machine.firmware.Finish(5s), Outcome::Booted);
  EXPECT_EQ(setups_left, 2);
  EXPECT_FALSE(gInGraphicalSetup);
  EXPECT_EQ(StoredSetup().fast_boot, 1);
}

}  // namespace

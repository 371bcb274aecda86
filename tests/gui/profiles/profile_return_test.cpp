// The settings-profile page opened from its question on the Tool tab of the board's setup: leaving it gives the tab
// back as the user left it.
#include "gui/dialogs/message_box.h"
#include "gui/menu/page_display.h"
#include "gui/profiles/profile_page.h"
#include "tests/gui/session/user_session.h"
#include "tests/sim/devices/disk.h"

namespace {

namespace key = sim::key;

class ProfileReturn : public UserSession {
 protected:
  ProfileReturn() { EnterByDelete(); }

  bool Until(const std::function<bool()>& condition) { return machine.firmware.RunUntil(condition, 5s); }

  sim::Disk stick{{.bus = sim::Bus::Usb}};
};

// The page's question is not the tab's first: the focus comes back to it, not to the first.
TEST_F(ProfileReturn, LeavingThePageGivesTheFocusBackToTheQuestionThatOpenedIt) {
  ClickTab("Tool");
  MENU_NODE* row = ShownRow("V.A. Riruriv");
  ASSERT_NE(row, nullptr);
  ASSERT_NE(ShownRows().front(), row);
  machine.pointer->Click(MiddleOf(*row));
  ASSERT_TRUE(Until([] { return gProfilePage && GetShownPage() == gProfilePage; }));
  Settle();
  Press(key::kEscape);
  ASSERT_TRUE(Until([] { return GetShownPage() == gMessageBoxPage; }));
  Settle();
  Press(key::kEnter);  // Yes, leave.
  ASSERT_TRUE(Until([] { return GetShownPage() == gAdvancedFrame; }));
  Settle();
  row = ShownRow("V.A. Riruriv");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(HoldsFocus(*row));
}

}  // namespace

// The date and time dialog in a whole session on the simulated board: opened by a click on the frame's clock, it
// follows the clock until the user types, Save sets the clock and Cancel does not, and a clock that refuses the time
// leaves the dialog open with the reason.
#include <gmock/gmock.h>

#include "engine/post_status.h"
#include "gui/clock/date_time_page.h"
#include "gui/dialogs/message_box.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/page_display.h"
#include "platform/services.h"
#include "tests/gui/session/user_session.h"

namespace {

namespace key = sim::key;

// Node keys of the frame's clock and of the dialog's boxes and buttons.
constexpr UINT32 kFrameClock = 30729;
constexpr UINT32 kYearBox = 40994;
constexpr UINT32 kMonthBox = 40997;
constexpr UINT32 kDayBox = 41000;
constexpr UINT32 kMinuteBox = 41007;
constexpr UINT32 kSecondBox = 41010;
constexpr UINT32 kSave = 41012;
constexpr UINT32 kCancel = 41013;

EFI_STATUS EFIAPI RefuseTime(const EFI_TIME*) { return EFI_DEVICE_ERROR; }

class DateTimePage : public UserSession {
 protected:
  void SetUp() override {
    EnterByDelete();
    ASSERT_TRUE(gInGraphicalSetup);
  }

  void TearDown() override { Leave(); }

  void Click(MENU_NODE* root, UINT32 node_key) {
    MENU_NODE* node = FindNodeByKey(root, node_key);
    ASSERT_TRUE(node && node->View());
    const SkIRect rect = node->View()->GetRect();
    machine.pointer->Click({rect.centerX(), rect.centerY()});
    Settle();
  }

  void Open() {
    Click(gAdvancedFrame, kFrameClock);
    ASSERT_NE(GetDateTimePage(), nullptr);
    ASSERT_EQ(gShownPage, GetDateTimePage());
  }

  // Clicks the box and types there, as a user does; Enter stores the value.
  void Enter(UINT32 box, std::u16string_view typed) {
    Click(GetDateTimePage(), box);
    machine.keyboard->Type(typed);
    Press(key::kEnter);
  }

  std::string Shown(UINT32 box) { return TextOf(FindNodeByKey(GetDateTimePage(), box)); }

  static EFI_TIME Clock() {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    return now;
  }
};

TEST_F(DateTimePage, SaveSetsTheTypedDateAndTimeAndCancelLeavesTheClock) {
  MENU_ITEM* const frame_item = gCurrentItem;
  Open();
  Enter(kYearBox, u"2031");
  Enter(kMonthBox, u"6");
  Enter(kDayBox, u"17");
  Enter(kMinuteBox, u"42");
  EXPECT_EQ(Shown(kYearBox), "2031");
  Click(GetDateTimePage(), kSave);
  EXPECT_EQ(gShownPage, gAdvancedFrame);
  EXPECT_EQ(gCurrentItem, frame_item) << "the frame's row, not one of the dialog's boxes, which go with the dialog";
  const EFI_TIME saved = Clock();
  EXPECT_EQ(saved.Year, 2031);
  EXPECT_EQ(saved.Month, 6);
  EXPECT_EQ(saved.Day, 17);
  EXPECT_EQ(saved.Minute, 42);

  Open();
  Enter(kYearBox, u"2044");
  Click(GetDateTimePage(), kCancel);
  EXPECT_EQ(gShownPage, gAdvancedFrame);
  EXPECT_EQ(Clock().Year, 2031);
}

TEST_F(DateTimePage, TheSecondsRunUntilTheUserTypes) {
  Open();
  const std::string first = Shown(kSecondBox);
  machine.firmware.RunFor(2s);
  EXPECT_NE(Shown(kSecondBox), first);

  Enter(kSecondBox, u"7");
  machine.firmware.RunFor(3s);
  EXPECT_EQ(Shown(kSecondBox), "7");
}

TEST_F(DateTimePage, ARefusedTimeKeepsTheDialogOpenAndSaysWhy) {
  Open();
  Enter(kYearBox, u"2033");
  const auto set_time = std::exchange(gRT->SetTime, RefuseTime);
  Click(GetDateTimePage(), kSave);
  EXPECT_EQ(gShownPage, gMessageBoxPage);
  Press(key::kEnter);
  gRT->SetTime = set_time;
  EXPECT_EQ(gShownPage, GetDateTimePage());
  EXPECT_EQ(Shown(kYearBox), "2033") << "what the user typed is still there";
  EXPECT_NE(Clock().Year, 2033);

  // Once the clock takes it, the dialog closes.
  Click(GetDateTimePage(), kSave);
  EXPECT_EQ(gShownPage, gAdvancedFrame);
  EXPECT_EQ(Clock().Year, 2033);
}

}  // namespace

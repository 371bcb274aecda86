#include "boot/security_violation.h"
#include "engine/text/language.h"
#include "engine/text/screen.h"
#include "platform/owners.h"
#include "resources/string_ids.h"
#include "tests/boot/popups_fixture.h"

namespace {

using namespace sim::key;

class MessageBoxTest : public PopupTest {
 protected:
  void ShowBox(UINT8 type, std::u16string message = u"Go on?", std::u16string title = u"Title") {
    Show([=, this] { return post.ShowPostMessageBox(title.c_str(), message.c_str(), type, &answer); });
  }

  UINT8 answer = 0x55;
};

TEST_F(MessageBoxTest, KeysGiveTheIndexOfTheButton) {
  const struct {
    UINT8 type;
    std::vector<sim::Key> keys;
    UINT8 answer;
  } cases[] = {
      {kMessageBoxYesNo, {u'n', kLeft, kEnter}, 0},
      {kMessageBoxYesNo, {kRight, kRight, kEnter}, 1},
      {kMessageBoxOkCancel, {kRight, kLeft, kEnter}, 0},
      {kMessageBoxOk, {kRight, kEnter}, 0},
      {kMessageBoxOk, {kEscape}, 1},
      {kMessageBoxNoButtons, {kEnter, kEscape}, 1},
  };
  for (const auto& [type, keys, expected] : cases) {
    ShowBox(type);
    Press(keys);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(machine.keyboard->Pending(), 0u);
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(answer, expected);
  }
}

TEST_F(MessageBoxTest, DropsQueuedKeysAndWorksInsideANotification) {
  Show([this] {
    const RaisedTpl raised(TPL_CALLBACK);
    machine.keyboard->Press(kRight);
    machine.keyboard->Press(kEnter);
    return post.ShowPostMessageBox(u"Title", u"Go on?", kMessageBoxYesNo, &answer);
  });
  EXPECT_FALSE(Ended());
  EXPECT_EQ(AttributeOf(u"No"), 0x0F);
  EXPECT_EQ(AttributeOf(u"Yes"), 0x1F);
  Press({kEnter});
  EXPECT_EQ(answer, 1);
}

TEST_F(MessageBoxTest, WrapsAlignsAndShortensToFortyFiveCells) {
  ShowBox(0x10 | kMessageBoxOkCancel, u"The quick brown fox jumps over the lazy dog and runs away.\r\nSure?",
          std::u16string(50, u'T'));
  EXPECT_TRUE(ShowsRows({
      u"┌ TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT... ┐",
      u"│                                           │",
      u"│The quick brown fox jumps over the lazy    │",
      u"│dog and runs away.                         │",
      u"│Sure?                                      │",
      u"│                                           │",
      u"├───────────────────────────────────────────┤",
      u"│            Ok             Cancel          │",
      u"└───────────────────────────────────────────┘",
  }));
  Press({kEnter});
}

TEST_F(MessageBoxTest, ButtonsStayWholeUnderAVeryShortOrVeryLongMessage) {
  gPlatformLangCache = "de-DE";
  for (const std::u16string& message : {std::u16string(u"?"), std::u16string(4000, u'x')}) {
    ClearScreen();
    ShowBox(kMessageBoxOkCancel, message, u"T");
    for (const auto text : {u"┌", u" T ", u" Abbrechen", u"┘"}) EXPECT_TRUE(console.Shows(text)) << console.Dump();
    const auto cancel = console.Find(u"Abbrechen").value();
    EXPECT_EQ(console.At({console.Find(u"┘")->column, cancel.row}).character, u'│');
    Press({kEnter});
  }
}

TEST_F(MessageBoxTest, PutsBackTheTextPostScreenAndSetupButNotTheFlow) {
  for (const PostStatus phase : {PostStatus::TextScreen, PostStatus::TextScreen, PostStatus::InSetup}) {
    gPostStatus = phase;
    ShowBox(kMessageBoxOk);
    EXPECT_TRUE(console.Shows(u"Go on?"));
    Press({kEnter});
    EXPECT_FALSE(console.Shows(u"Go on?"));
  }
  gPostStatus = PostStatus::FlowStarted;
  ShowBox(kMessageBoxOk);
  Press({kEnter});
  EXPECT_TRUE(console.Shows(u"Go on?"));
}

TEST_F(MessageBoxTest, ExtendedBoxHasTheCallersButtonsColoursAndHotKeys) {
  const EFI_STRING_ID buttons[] = {str::kYes, str::kNo, str::kCancel, str::kOk, str::kOk};
  const POST_HOT_KEY keys[] = {{SCAN_F1}, {SCAN_F2, 0, EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED}};
  POST_HOT_KEY pressed{};
  const auto box = [&](UINT8 type, UINT16 count, POST_HOT_KEY* key_pressed) {
    Show([=, this, &buttons, &keys] {
      return post.ShowPostMessageBoxEx(u"Title", u"Which?", u"Footer", kMessageStyleAlert | kMessageStyleClearScreen,
                                       type, buttons, count, keys, 2, &answer, key_pressed);
    });
  };

  post.ShowPostMessage(u"Earlier");
  box(kMessageBoxCallerButtons, 3, &pressed);
  EXPECT_FALSE(console.Shows(u"Earlier"));
  EXPECT_EQ(AttributeOf(u"Cancel"), 0x4F);
  Press({F(2), kRight, kRight, kRight, kEnter});
  EXPECT_EQ(answer, 2);

  for (POST_HOT_KEY* key_pressed : {&pressed, static_cast<POST_HOT_KEY*>(nullptr)}) {
    box(kMessageBoxCallerButtons, 3, key_pressed);
    Press({Control(F(2))});
    EXPECT_EQ(answer, 0xFF);
    EXPECT_EQ(pressed, keys[1]);
  }

  box(kMessageBoxNoButtons, 0, nullptr);
  EXPECT_TRUE(console.Shows(u"└ Footer ┘")) << console.Dump();
  Press({u'x'});
  EXPECT_TRUE(Ended());

  box(kMessageBoxCallerButtons, 5, nullptr);
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(post.ShowPostMessageBoxEx(u"", u"", nullptr, 0, 1, nullptr, 0, nullptr, 1, nullptr, nullptr),
            EFI_INVALID_PARAMETER);
}

TEST_F(MessageBoxTest, SecureBootViolationIsShownEachTimeAndRemoved) {
  for (int i = 0; i < 2; ++i) {
    Show([] { return ShowBootSecurityViolationPopup(EFI_ACCESS_DENIED), EFI_SUCCESS; });
    EXPECT_EQ(AttributeOf(u"Secure Boot Violation"), 0x4F);
    Press({kEnter});
    EXPECT_FALSE(console.Shows(u"Secure Boot Violation"));
  }
}

TEST_F(MessageBoxTest, TimedBoxReturnsAtOnceAndCleansUpWhenItsTimeIsOver) {
  gPostStatus = PostStatus::InSetup;
  const size_t events = machine.firmware.EventCount();
  EFI_EVENT timer = nullptr;
  ASSERT_EQ(post.ShowPostTimedMessageBox(u"Title", u"Soon gone", 2, &timer), EFI_SUCCESS);
  EXPECT_NE(timer, nullptr);
  gBS->Stall(1'900'000);
  EXPECT_TRUE(console.Shows(u"Soon gone"));
  gBS->Stall(200'000);
  EXPECT_FALSE(console.Shows(u"Soon gone"));

  ASSERT_EQ(post.ShowPostTimedMessageBox(u"Title", u"Stays", 0, nullptr), EFI_SUCCESS);
  EXPECT_TRUE(console.Shows(u"Stays"));
  EXPECT_EQ(machine.firmware.EventCount(), events);
}

TEST_F(MessageBoxTest, InfoBoxFollowsPercentAndMessageAndReportsKeys) {
  using enum InfoBoxOperation;
  void* box = nullptr;
  POST_HOT_KEY pressed{};
  ASSERT_EQ(post.ShowPostInfoBox(Open, u"Copy", u"Twenty cells of text", std::u16string(u"Esc: stop it").c_str(), 70,
                                 &box, nullptr),
            EFI_SUCCESS);
  EXPECT_TRUE(console.Shows(u"─0%─"));

  machine.keyboard->Press(kEscape);
  post.ShowPostInfoBox(Update, nullptr, u"Half", nullptr, 50, &box, &pressed);
  EXPECT_EQ(pressed.scan_code, SCAN_ESC);
  EXPECT_TRUE(ShowsRows({
      u"│         Half         │",
      u"│                      │",
      u"├──────────50%─────────┤",
      u"│██████████            │",
      u"└──── Esc: stop it ────┘",
  }));

  machine.keyboard->Press(kEscape);
  post.ShowPostInfoBox(Update, nullptr, u"1\r\n2\r\n3\r\nLast", nullptr, 250, &box, nullptr);
  EXPECT_TRUE(console.Shows(u"Last"));
  EXPECT_TRUE(ShowsRows({u"├─────────100%─────────┤", u"│██████████████████████│"}));

  EXPECT_EQ(post.ShowPostInfoBox(Close, nullptr, nullptr, nullptr, 0, &box, nullptr), EFI_SUCCESS);
  EXPECT_EQ(post.ShowPostInfoBox(Update, nullptr, nullptr, nullptr, 0, &box, nullptr), EFI_UNSUPPORTED);
  for (const auto operation : {Open, Close}) {
    EXPECT_EQ(post.ShowPostInfoBox(operation, u"", u"", nullptr, 0, nullptr, nullptr), EFI_INVALID_PARAMETER);
  }
}

}  // namespace

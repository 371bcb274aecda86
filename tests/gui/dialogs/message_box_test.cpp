// The message box as other code waits on it: its buttons, answered by keys and by the pointer, and a box opened over
// a box that still waits for its answer.
#include "gui/dialogs/message_box.h"

#include "resources/string_ids.h"
#include "tests/gui/dialogs/dialog_fixture.h"

using namespace sim::key;

namespace {

// The message box's nodes.
constexpr UINT32 kTitle = 65;
constexpr UINT32 kText = 66;
constexpr UINT32 kOk = 67;
constexpr UINT32 kCancel = 68;

// One message page serves all the boxes, so besides the answers the tests check that no box leaves
// its texts, buttons or result code behind for another.
class MessageBoxTest : public DialogTest {
 protected:
  // Opens a blocking box in the loop; `answer` is set when it returns.
  void Open(MESSAGE_DESCRIPTOR descriptor, UINT8 type, std::optional<UINT32>& answer) {
    // The descriptor and the type are copied because the box outlives this method; the answer is a
    // reference and must stay alive until the box is closed.
    Run([descriptor, type, &answer] { answer = ShowMessageBox(descriptor, type); });
    ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
    Settle();
  }

  // Has no check for a missing node, so it may be used only while the page is built.
  int Left(UINT32 own_id) { return Node(gMessageBoxPage, own_id)->View()->GetLeft(); }
};

TEST_F(MessageBoxTest, OkAndCancelAnswerByKeysAndByPointer) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    UINT32 expected;
  };
  // Enter alone accepts because Ok has the focus when the box opens. Esc must give the same answer
  // as Cancel.
  const Case cases[] = {
      {"Enter on Ok", [this] { machine.keyboard->Press(kEnter); }, kMessageBoxAccepted},
      {"Right, Enter on Cancel",
       [this] {
         machine.keyboard->Press(kRight);
         // Lets the focus reach Cancel before Enter is sent.
         Settle();
         machine.keyboard->Press(kEnter);
       },
       kMessageBoxRefused},
      {"click on Ok", [this] { Click(gMessageBoxPage, kOk); }, kMessageBoxAccepted},
      {"click on Cancel", [this] { Click(gMessageBoxPage, kCancel); }, kMessageBoxRefused},
      {"Esc", [this] { machine.keyboard->Press(kEscape); }, kMessageBoxRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<UINT32> answer;
    Open(StandardMessage(MessageRow::SaveAndExit), kMessageBoxOkCancel, answer);
    EXPECT_EQ(Shown(gMessageBoxPage, kTitle), "Save & Exit Setup");
    EXPECT_EQ(Shown(gMessageBoxPage, kText), "Save configuration and exit?");
    EXPECT_EQ(Shown(gMessageBoxPage, kOk), "Ok");
    EXPECT_EQ(Shown(gMessageBoxPage, kCancel), "Cancel");
    // Still empty, which shows that the call is waiting and has not returned with an answer of its
    // own.
    EXPECT_FALSE(answer);
    c.answer();
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.expected);
    // The answer is set as the call returns; the pause lets the loop finish going back to the page
    // beneath before that page is checked.
    Settle();
    EXPECT_EQ(gShownPage, home);
    EXPECT_EQ(gModalDialogActive, 0);
  }
}

TEST_F(MessageBoxTest, ALoneOkStandsApartAndTheNextBoxHasBothButtonsBack) {
  std::optional<UINT32> answer;
  Open(kInvalidInputRangeMessage, kMessageBoxOk, answer);
  SCOPED_TRACE(SavePng("message_ok"));
  EXPECT_EQ(Shown(gMessageBoxPage, kText), "Invalid Input Range");
  // A single button stands at 480; with two, the first is at 520 and the second at 660, as checked
  // below.
  EXPECT_EQ(Left(kOk), 480);
  EXPECT_FALSE(Visible(gMessageBoxPage, kCancel));
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, kMessageBoxAccepted);

  answer.reset();
  // The second box reuses the page on which Cancel was just hidden and Ok moved, so both have to
  // be put back.
  Open(StandardMessage(MessageRow::LoadOptimizedDefaults), kMessageBoxYesNo, answer);
  SCOPED_TRACE(SavePng("message_yes_no"));
  EXPECT_EQ(Left(kOk), 520);
  EXPECT_EQ(Left(kCancel), 660);
  EXPECT_EQ(Shown(gMessageBoxPage, kOk), "Yes");
  EXPECT_EQ(Shown(gMessageBoxPage, kCancel), "No");
  Click(gMessageBoxPage, kCancel);
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, kMessageBoxRefused);
}

// A box that opens while another waits (a hot key whose handler reports an error) is answered on its own: the outer
// box comes back as it was, and still waits for its own answer.
TEST_F(MessageBoxTest, ABoxOverAWaitingBoxLeavesTheOuterQuestionOpen) {
  // Two calls wait at the same time, the inner one inside the loop of the outer, so each needs an
  // answer of its own.
  std::optional<UINT32> outer;
  std::optional<UINT32> inner;
  Open(StandardMessage(MessageRow::SaveAndReset), kMessageBoxYesNo, outer);
  // Open would not do here: it waits for the message page, which is already shown, and would go on
  // before the inner box is up. The text is waited for instead.
  Run([&inner] { inner = ShowMessageBox(kNoValidFileMessage, kMessageBoxOk); });
  ASSERT_TRUE(
      Until([&] { return Shown(gMessageBoxPage, kText) == "No Valid File Available in the Selected File System"; }));
  Settle();
  EXPECT_FALSE(Visible(gMessageBoxPage, kCancel));

  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return inner.has_value(); }));
  EXPECT_EQ(*inner, kMessageBoxAccepted);
  Settle();
  // The outer call must still be waiting once the inner one has returned.
  EXPECT_FALSE(outer) << "the inner Ok answered the outer question";
  EXPECT_EQ(gShownPage, gMessageBoxPage);
  EXPECT_EQ(Shown(gMessageBoxPage, kTitle), "Save & reset");
  EXPECT_EQ(Shown(gMessageBoxPage, kOk), "Yes");
  EXPECT_TRUE(Visible(gMessageBoxPage, kCancel));
  // One blocking box is left; the count falls to 0 when it is answered.
  EXPECT_EQ(gModalDialogActive, 1);

  Click(gMessageBoxPage, kCancel);
  ASSERT_TRUE(Until([&] { return outer.has_value(); }));
  EXPECT_EQ(*outer, kMessageBoxRefused);
  EXPECT_EQ(gModalDialogActive, 0);
}

// The same over a confirmation, which waits for its answer without a loop of its own.
TEST_F(MessageBoxTest, ABoxOverAConfirmationBringsTheConfirmationBack) {
  constexpr UINT32 kLoadPreviousValues = 4;
  // Here nothing waits in a call: the page is filled and shown, and its state lives only in the
  // page, which the inner box then overwrites.
  Run([] {
    FillMessageBoxPage(StandardMessage(MessageRow::LoadPreviousValues), kLoadPreviousValues);
    ShowPage(gMessageBoxPage, nullptr);
  });
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  std::optional<UINT32> inner;
  Run([&inner] { inner = ShowMessageBox(kNoValidFileMessage, kMessageBoxOk); });
  // The title is what tells the boxes apart, since the same page is shown before and after.
  ASSERT_TRUE(Until([&] { return Shown(gMessageBoxPage, kTitle) == "ERROR"; }));
  Settle();
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return inner.has_value(); }));
  Settle();
  EXPECT_EQ(gShownPage, gMessageBoxPage);
  EXPECT_EQ(Shown(gMessageBoxPage, kText), "Load Previous Values?");
  EXPECT_TRUE(Visible(gMessageBoxPage, kCancel));
  // The inner box filled the same buttons, so the confirmation's code 4 has to be restored along
  // with its texts; otherwise an answer would be taken for another question's.
  EXPECT_EQ(MessageBoxResultCode(*Node(gMessageBoxPage, kOk)->item), kLoadPreviousValues);
  EXPECT_EQ(MessageBoxResultCode(*Node(gMessageBoxPage, kCancel)->item), kLoadPreviousValues);
  // A confirmation does not count as a blocking dialog, so with the inner box gone the count is 0
  // and not 1.
  EXPECT_EQ(gModalDialogActive, 0);
}

TEST_F(MessageBoxTest, TextsOfTheirOwnAreShownAndAnswered) {
  std::optional<UINT8> answer;
  Run([&answer] {
    // The start value differs from the expected 0, so a byte that was never written would be
    // noticed.
    UINT8 byte = 0xAA;
    EXPECT_EQ(ShowMessageBoxTexts(u"Driver", u"Replace the battery?", kMessageBoxYesNo, &byte), EFI_SUCCESS);
    // Copied out only after the call has returned, which also tells the test that the box is
    // closed.
    answer = byte;
  });
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  Settle();
  EXPECT_EQ(Shown(gMessageBoxPage, kTitle), "Driver");
  EXPECT_EQ(Shown(gMessageBoxPage, kText), "Replace the battery?");
  Click(gMessageBoxPage, kOk);
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  // The first button, Yes, is answered with 0 in the byte.
  EXPECT_EQ(*answer, 0);
}

// A confirmation only fills the page: its buttons carry the result code to whoever acts on it.
TEST_F(MessageBoxTest, AFilledPageCarriesTheResultCodeInBothButtons) {
  Run([] {
    FillMessageBoxPage(StandardMessage(MessageRow::LoadPreviousValues), 4);
    ShowPage(gMessageBoxPage, nullptr);
  });
  ASSERT_TRUE(Until([] { return gShownPage == gMessageBoxPage; }));
  Settle();
  EXPECT_EQ(Shown(gMessageBoxPage, kTitle), "Load Previous Values");
  EXPECT_EQ(Shown(gMessageBoxPage, kText), "Load Previous Values?");
  // Both buttons hold the same code: it names the question that was asked, not the button that was
  // pressed.
  EXPECT_EQ(MessageBoxResultCode(*Node(gMessageBoxPage, kOk)->item), 4u);
  EXPECT_EQ(MessageBoxResultCode(*Node(gMessageBoxPage, kCancel)->item), 4u);
  EXPECT_EQ(gModalDialogActive, 0);
}

}  // namespace

// The password dialog of a driver's PASSWORD question: what is typed into its rows, and what Ok makes of it.
#include "gui/dialogs/password_dialog.h"

#include "gui/dialogs/message_box.h"
#include "tests/gui/dialogs/dialog_fixture.h"

using namespace sim::key;

namespace {

// The dialog's nodes.
constexpr UINT32 kCurrentRow = 29;
constexpr UINT32 kCurrent = 31;
constexpr UINT32 kNew = 34;
constexpr UINT32 kConfirm = 37;
constexpr UINT32 kOk = 38;
constexpr UINT32 kCancel = 39;
// The message box's.
constexpr UINT32 kMessageText = 66;
constexpr UINT32 kMessageOk = 67;

// The tests work one level above the dialog's code: Store and Stored go straight to the variable
// cache, while what the user does goes through simulated clicks and keys.
class PasswordDialogTest : public DialogTest {
 protected:
  // The page is bound to the question before it is shown, both in the same Run call. A failed
  // ASSERT here returns from Open only, so the test body still goes on, with the failure recorded.
  void Open() {
    Run([this] {
      PreparePasswordDialog(*gPasswordPage, question);
      ShowPage(gPasswordPage, nullptr);
    });
    ASSERT_TRUE(Until([] { return gShownPage == gPasswordPage; }));
    Settle();
  }

  // The click puts the focus on the row first, since the keyboard has no row of its own. Typing is
  // finished only when no key is pending; without that wait a following click on Ok could overtake
  // the last characters.
  void TypeInto(UINT32 row, std::u16string_view text) {
    Click(gPasswordPage, row);
    machine.keyboard->TypeSlowly(text);
    ASSERT_TRUE(Until([this] { return machine.keyboard->Pending() == 0; }));
    Settle();
  }

  // Writes the whole field of eight characters, with zeros after the password: "pw12" fills four
  // places and leaves four zeros. A password may have seven characters at most, because Stored
  // looks for a terminator.
  void Store(std::u16string_view password) {
    std::array<CHAR16, 8> field{};
    std::copy(password.begin(), password.end(), field.begin());
    const CONTROL_INFO& control = *question.control;
    ASSERT_EQ(gVariableCache.Write(control.variable, GetIfrVarOffset(control), BytesOf(field)), EFI_SUCCESS);
  }

  // The text ends at the first zero of the field, so an all-zero field and a variable that cannot
  // be read both give an empty string.
  std::u16string Stored() {
    std::array<CHAR16, 8> field{};
    const CONTROL_INFO& control = *question.control;
    // A variable that was never written reads as no password.
    if (EFI_ERROR(GetVariableValue(control.variable, GetIfrVarOffset(control), MutableBytesOf(field)))) return u"";
    return field.data();
  }

  // Open and both storage helpers use this one question, so what a test stores is what the dialog
  // compares with.
  MENU_ITEM question{.category = ItemCategory::Engine,
                     .subtype = engine_item::kValue,
                     .control = Question(dialogs_forms::question::kSecret)};
};

TEST_F(PasswordDialogTest, AFirstPasswordIsTypedTwiceAndStoredAsTyped) {
  Open();
  SCOPED_TRACE(SavePng("password_new"));
  EXPECT_FALSE(Visible(gPasswordPage, kCurrentRow)) << "there is no password to give";
  TypeInto(kNew, u"pw12");
  TypeInto(kConfirm, u"pw12");
  Click(gPasswordPage, kOk);
  EXPECT_EQ(gPasswordResult, PasswordResult::Accepted);
  // Another driver's password is stored as that driver stores it: as typed.
  EXPECT_EQ(Stored(), u"pw12");
  EXPECT_EQ(gShownPage, home);
}

TEST_F(PasswordDialogTest, OkSaysWhyItDidNotTakeTheRows) {
  // An empty current, typed or confirm text means that its row is not touched at all.
  struct Case {
    const char* name;
    std::u16string current, typed, confirm;
    PasswordResult result;
    const char* message;
    UINT32 result_code;
  };
  const Case cases[] = {
      {"no current password", u"", u"abcd", u"abcd", PasswordResult::InvalidEntry, "Invalid Password",
       dialog_result::kRetryPassword},
      {"wrong current password", u"zz99", u"abcd", u"abcd", PasswordResult::WrongCurrent,
       "Invalid Current Password. Retry?", dialog_result::kRetryPassword},
      {"no new password", u"pw12", u"", u"", PasswordResult::ClearRequested, "Clear Old Password. Continue?",
       dialog_result::kClearPassword},
      {"confirmation differs", u"pw12", u"abcd", u"abce", PasswordResult::InvalidEntry, "Invalid Password",
       dialog_result::kRetryPassword},
      {"too short", u"pw12", u"a", u"a", PasswordResult::InvalidEntry, "Invalid Password",
       dialog_result::kRetryPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(u"pw12");
    Open();
    // The picture is taken for the first case alone, before anything is typed.
    if (&c == &cases[0]) SCOPED_TRACE(SavePng("password_change"));
    EXPECT_TRUE(Visible(gPasswordPage, kCurrentRow));
    if (!c.current.empty()) TypeInto(kCurrent, c.current);
    if (!c.typed.empty()) TypeInto(kNew, c.typed);
    if (!c.confirm.empty()) TypeInto(kConfirm, c.confirm);
    Click(gPasswordPage, kOk);
    EXPECT_EQ(gPasswordResult, c.result);
    EXPECT_EQ(gShownPage, gMessageBoxPage);
    EXPECT_EQ(Shown(gMessageBoxPage, kMessageText), c.message);
    // A wrong current password and an invalid entry carry the same retry code, so the code alone
    // does not tell them apart; gPasswordResult and the message do.
    EXPECT_EQ(MessageBoxResultCode(*Node(gMessageBoxPage, kMessageOk)->item), c.result_code);
    EXPECT_EQ(Stored(), u"pw12") << "nothing is written";
    // What was typed is gone from the rows.
    for (const UINT32 row : {kCurrent, kNew, kConfirm}) {
      // The value is read as a text without a null check, so a wiped row has to keep an empty
      // string and not some other kind of value.
      EXPECT_EQ(std::get_if<std::u16string>(&Node(gPasswordPage, row)->item->value)->size(), 0u);
    }
    // Leaves the message box, so that the next case opens the dialog from the home page.
    Run([this] { ShowPage(home, nullptr); });
    Settle();
  }
}

TEST_F(PasswordDialogTest, CancelStoresNothingAndForgetsTheRows) {
  Open();
  TypeInto(kNew, u"abcd");
  Click(gPasswordPage, kCancel);
  EXPECT_EQ(gShownPage, home);
  EXPECT_EQ(Stored(), u"");
  EXPECT_EQ(std::get_if<std::u16string>(&Node(gPasswordPage, kNew)->item->value)->size(), 0u);
}

// Memory that held a typed password is wiped before it is freed, whatever Ok or Cancel made of it, and when the
// dialog itself goes.
TEST_F(PasswordDialogTest, NoFreedMemoryHoldsATypedPassword) {
  struct Case {
    const char* name;
    std::u16string current, typed, confirm;
    UINT32 button;
    // The text looked for in freed memory. "abce" differs from the "abcd" typed above it, so that
    // case watches the confirmation row by itself.
    std::u16string_view watched;
  };
  const Case cases[] = {
      {"a new password is stored", u"", u"x7q2", u"x7q2", kOk, u"x7q2"},
      {"the current password is given", u"pw12", u"x7q2", u"x7q2", kOk, u"pw12"},
      {"the current password is wrong", u"zz99", u"x7q2", u"x7q2", kOk, u"zz99"},
      {"the confirmation differs", u"pw12", u"abcd", u"abce", kOk, u"abce"},
      {"the dialog is cancelled", u"", u"k3v9", u"", kCancel, u"k3v9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "pw12" is stored for the wrong password too, which is what makes "zz99" wrong.
    Store(c.current.empty() ? u"" : u"pw12");
    Open();
    // The watch begins after Store and Open, so memory freed while the case is being set up does
    // not count.
    machine.firmware.WatchFreedMemory(ElementBytes(c.watched));
    if (!c.current.empty()) TypeInto(kCurrent, c.current);
    if (!c.typed.empty()) TypeInto(kNew, c.typed);
    if (!c.confirm.empty()) TypeInto(kConfirm, c.confirm);
    Click(gPasswordPage, c.button);
    Run([this] { ShowPage(home, nullptr); });
    Settle();
    // Freeing the page covers the rows' own memory; building it again gives the next case a page
    // to open.
    Run([] {
      FreePasswordPage();
      BuildPasswordPage();
    });
    EXPECT_EQ(machine.firmware.FreedHolding(), 0u);
    // Ends the watch before the next case: the one after "pw12" is watched stores "pw12" again.
    machine.firmware.WatchFreedMemory({});
  }
}

// A check that cannot be made does not leave an earlier "accepted" standing.
TEST_F(PasswordDialogTest, EveryValidationStartsAsInvalid) {
  Open();
  TypeInto(kNew, u"pw12");
  TypeInto(kConfirm, u"pw12");
  Click(gPasswordPage, kOk);
  // The result has to be Accepted first, or the InvalidEntry below could be a leftover and prove
  // nothing.
  ASSERT_EQ(gPasswordResult, PasswordResult::Accepted);

  BuildPasswordPage();  // Its rows are bound to no question now.
  MENU_ITEM none;
  EXPECT_EQ(ValidatePasswordEntry(*gPasswordPage, none), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gPasswordResult, PasswordResult::InvalidEntry);
}

}  // namespace

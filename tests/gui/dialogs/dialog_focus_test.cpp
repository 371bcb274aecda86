// Where the focus goes when a dialog over a tab's page closes: back to the question that opened it.
#include <gmock/gmock.h>

#include "gui/dialogs/password_dialog.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "tests/gui/session/user_session.h"

namespace {

namespace key = sim::key;

// The password dialog's nodes, by key.
constexpr UINT32 kNewKey = 8208;
constexpr UINT32 kConfirmKey = 8211;
constexpr UINT32 kOkKey = 8212;
constexpr UINT32 kCancelKey = 8213;

class DialogFocus : public UserSession {
 protected:
  DialogFocus() { EnterByDelete(); }

  void ClickDialog(UINT32 key) {
    MENU_NODE* node = FindNodeByKey(gPasswordPage, key);
    ASSERT_TRUE(node && node->View());
    machine.pointer->Click(MiddleOf(*node));
    Settle();
  }

  void TypeIntoDialog(UINT32 key, std::u16string_view text) {
    ClickDialog(key);
    machine.keyboard->TypeSlowly(text);
    ASSERT_TRUE(machine.firmware.RunUntil([this] { return machine.keyboard->Pending() == 0; }, 5s));
    Settle();
  }
};

// The user is on a question further down the page than its first when the dialog opens, and closes it with Ok or with
// Cancel.
TEST_F(DialogFocus, ClosingADialogGivesTheFocusBackToItsQuestion) {
  enum class Close { PasswordOk, PasswordCancel };
  struct Case {
    const char* name;
    const char* tab;
    const char* page;
    const char* question;
    Close close;
  };
  const Case cases[] = {
      {"a password is set", "Main", "Security", "User Password", Close::PasswordOk},
      {"the password dialog is cancelled", "Main", "Security", "User Password", Close::PasswordCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickTab(c.tab);
    ClickRow(c.page);
    MENU_NODE* row = ShownRow(c.question);
    ASSERT_NE(row, nullptr);
    machine.pointer->Click(MiddleOf(*row));
    Settle();
    ASSERT_EQ(GetShownPage(), gPasswordPage);
    if (c.close == Close::PasswordOk) {
      TypeIntoDialog(kNewKey, u"abc12");
      TypeIntoDialog(kConfirmKey, u"abc12");
    }
    ClickDialog(c.close == Close::PasswordOk ? kOkKey : kCancelKey);
    ASSERT_EQ(GetShownPage(), gAdvancedFrame);
    row = ShownRow(c.question);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(HoldsFocus(*row));
    Press(key::kEscape);  // Back to the tab.
  }
}

}  // namespace

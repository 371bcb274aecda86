// The option popup behind the POST services' menu: a pick by keys or by pointer is mapped back to the caller's item,
// the buttons close it without a pick, and a pick of an earlier popup never answers a later one.
#include "gui/dialogs/option_popup.h"

#include "engine/text/language.h"
#include "gui/dialogs/message_box.h"
#include "resources/string_ids.h"
#include "tests/gui/dialogs/dialog_fixture.h"
#include "toolkit/widgets/drop_down_list.h"
#include "toolkit/widgets/label.h"

using namespace sim::key;

namespace {

// The popup's nodes.
constexpr UINT32 kTitle = 20;
constexpr UINT32 kList = 21;
constexpr UINT32 kOk = 22;
constexpr UINT32 kCancel = 23;
constexpr UINT32 kBand = 24;
constexpr UINT32 kSeparator = 26;
constexpr UINT32 kHelp = 27;

// The kind defaults to an ordinary entry, so the items below name a kind only where an entry is to
// be left out from the start.
constexpr POST_MENU_ITEM Item(EFI_STRING_ID text, PostMenuItemKind kind = PostMenuItemKind::Normal) {
  return {.text = text, .hot_key = {}, .callback = nullptr, .context = nullptr, .kind = kind};
}

class OptionPopupTest : public DialogTest {
 protected:
  // Status and selection are set together, so one optional tells both that the call has returned
  // and what it gave.
  struct Answer {
    EFI_STATUS status;
    UINT16 selection;
  };

  // The caller's items: an entry that is not offered, one that is hidden behind the others, and two offered ones.
  std::vector<POST_MENU_ITEM> items = {Item(str::kDisabled, PostMenuItemKind::HiddenAbortKey),
                                       Item(POST_MENU_ITEM::kHidden), Item(str::kYes), Item(str::kNo)};

  void Open(std::optional<Answer>& answer, EFI_STRING_ID help = kNoText) {
    Run([this, &answer, help] {
      // Starts with a value that is no index of the items, so a selection that was not written
      // cannot pass for a pick.
      UINT16 selection = 0xAAAA;
      const EFI_STATUS status = ShowGraphicalPostMenu(nullptr, str::kSelectFileSystem, help, items.data(),
                                                      static_cast<UINT16>(items.size()), &selection);
      answer = Answer{status, selection};
    });
    // Waits for a built page that is also the one shown; two null pointers would otherwise be
    // equal.
    ASSERT_TRUE(Until([] { return gOptionPopupPage && gShownPage == gOptionPopupPage; }));
    Settle();
  }

  // The boot menu's help has a line for each of its keys: in every language, all of them show between the title and
  // the list, and the popup stays on the screen.
  void ExpectTheBootMenuHelpWhole(const std::string& picture);

  // Valid only while the popup's page is built, and it relies on the list node's widget being a
  // drop-down list.
  CDropDownList& List() { return *static_cast<CDropDownList*>(Node(gOptionPopupPage, kList)->widget.Get()); }
};

TEST_F(OptionPopupTest, APickIsTheCallersItemByKeysAndByPointer) {
  struct Case {
    const char* name;
    std::function<void()> pick;
    UINT16 expected;
  };
  // The caller's items 0 and 1 are not offered, so the popup's first row is item 2 and its second
  // row is item 3. The selection must be the caller's index, not the row.
  const Case cases[] = {
      {"Enter", [this] { machine.keyboard->Press(kEnter); }, 2},
      {"Down, Enter",
       [this] {
         machine.keyboard->Press(kDown);
         // The move to the second row must be done before Enter picks the current one.
         Settle();
         machine.keyboard->Press(kEnter);
       },
       3},
      {"click on the second row", [this] { machine.pointer->Click(Middle(List().RowAt(1)->GetView())); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Answer> answer;
    Open(answer);
    EXPECT_EQ(Shown(gOptionPopupPage, kTitle), "Select a File System");
    // Only the offered items, in the caller's order.
    EXPECT_THAT(OfferedOptionTexts(), testing::ElementsAre(u"Yes", u"No"));
    // The key cases depend on this: without the focus on the list, Down and Enter would go
    // elsewhere.
    CView& focused = *CInputRouter::GetInstance().Focus().GetFocus();
    EXPECT_EQ(&focused, List().GetView()) << "the list does not have the focus";
    c.pick();
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, EFI_SUCCESS);
    EXPECT_EQ(answer->selection, c.expected);
    // The call changes the caller's own array. This entry began as an ordinary one with the hidden
    // text, so the later cases run with it already marked, and the rows must still map to 2 and 3.
    EXPECT_EQ(items[1].kind, PostMenuItemKind::HiddenHotKey) << "the entry that is not offered is marked";
    Settle();
    EXPECT_EQ(gShownPage, home);
    EXPECT_EQ(gModalDialogActive, 0);
  }
}

// Runs the inherited checks on a lower screen, where the help has less room.
class SmallScreenOptionPopupTest : public OptionPopupTest {
 protected:
  static void SetUpTestSuite() { gDialogScreen = {1024, 600}; }
  static void TearDownTestSuite() { gDialogScreen = {1024, 768}; }
};

void OptionPopupTest::ExpectTheBootMenuHelpWhole(const std::string& picture) {
  // One past the last pixel row: a view at 100 with a height of 30 ends at 130. The comparisons
  // below therefore let two views touch but not overlap.
  const auto bottom = [](const CView& view) { return view.GetAbsoluteY() + view.GetHeight(); };
  for (const char* language : {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"}) {
    SCOPED_TRACE(language);
    gPlatformLangCache = language;
    std::optional<Answer> answer;
    // The help text makes the popup taller than a plain one, which is why this case is measured.
    Open(answer, str::kBootDeviceMenuHelp);
    SCOPED_TRACE(SavePng(picture + "_" + language));
    const auto& help = *static_cast<CLabel*>(Node(gOptionPopupPage, kHelp)->widget.Get());
    const CTextBox& text = help.GetTextControl().GetTextBox();
    // Without a least number of lines, a help that came out as a single line would pass the height
    // checks.
    EXPECT_GE(text.CountLines(), 3);
    EXPECT_LE(text.GetTextHeight(), text.box.height()) << "the help is clipped";
    // From here down the limits follow one another: the help ends above the separator, Cancel ends
    // inside the band, and the band ends on the screen, so at most at 600 on the small one.
    EXPECT_LE(bottom(*help.GetView()), Node(gOptionPopupPage, kSeparator)->widget->GetView()->GetAbsoluteY());
    EXPECT_LE(bottom(*Node(gOptionPopupPage, kCancel)->widget->GetView()),
              bottom(*Node(gOptionPopupPage, kBand)->widget->GetView()));
    EXPECT_LE(bottom(*Node(gOptionPopupPage, kBand)->widget->GetView()), static_cast<int>(gDialogScreen.height));
    machine.keyboard->Press(kEscape);
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    // The popup must be gone before the next language opens it; while it is still shown, the wait
    // in Open would be satisfied at once by the old one.
    Settle();
  }
  gPlatformLangCache.clear();
}

TEST_F(OptionPopupTest, TheBootMenuHelpShowsAllItsLines) { ExpectTheBootMenuHelpWhole("boot_menu_help"); }

TEST_F(SmallScreenOptionPopupTest, TheBootMenuHelpShowsAllItsLines) {
  ExpectTheBootMenuHelpWhole("boot_menu_help_1024x600");
}

TEST_F(OptionPopupTest, ButtonsAndEscCloseWithoutAPickAndAnEarlierPickDoesNotCount) {
  std::optional<Answer> answer;
  Open(answer);
  SCOPED_TRACE(SavePng("option_popup"));
  // A real pick of the second row comes first, so that there is an earlier choice which the popups
  // below could wrongly report.
  machine.keyboard->Press(kDown);
  Settle();
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  ASSERT_EQ(answer->status, EFI_SUCCESS);

  // Ok is among them: it closes the popup without taking the current row. A pick needs Enter or a
  // click on the list itself.
  const std::pair<const char*, std::function<void()>> closers[] = {
      {"Ok", [this] { Click(gOptionPopupPage, kOk); }},
      {"Cancel", [this] { Click(gOptionPopupPage, kCancel); }},
      {"Esc on the list", [this] { machine.keyboard->Press(kEscape); }},
  };
  for (const auto& [name, close] : closers) {
    SCOPED_TRACE(name);
    answer.reset();
    Open(answer);
    close();
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, EFI_UNSUPPORTED);
    // Both notes of a pick must be back to zero, or the next popup could return the choice made in
    // the first.
    EXPECT_EQ(gOptionChoice, 0);
    EXPECT_EQ(gOptionChosen, 0);
    Settle();
    EXPECT_EQ(gShownPage, home);
  }
}

TEST_F(OptionPopupTest, TabAndTheArrowsReachTheButtons) {
  std::optional<Answer> answer;
  Open(answer);
  // Compares views by identity, as the focus is held by a widget's view and not by its menu node.
  const auto focused = [](MENU_NODE* node) {
    return CInputRouter::GetInstance().Focus().GetFocus() == node->widget->GetView();
  };
  machine.keyboard->Press(kTab);
  Settle();
  EXPECT_TRUE(focused(Node(gOptionPopupPage, kOk))) << "Tab does not leave the list for the buttons";
  machine.keyboard->Press(kRight);
  Settle();
  EXPECT_TRUE(focused(Node(gOptionPopupPage, kCancel)));
  // Enter now acts on Cancel and not on the list, so the call ends without a pick.
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->status, EFI_UNSUPPORTED);
}

// With no entry to offer, the call does not wait: it returns without any input and leaves the
// message on the screen.
TEST_F(OptionPopupTest, NothingToOfferShowsTheNoFileMessageInstead) {
  std::vector<POST_MENU_ITEM> hidden = {Item(POST_MENU_ITEM::kHidden)};
  std::optional<Answer> answer;
  // An earlier pick is still noted when the popup has nothing to offer.
  gOptionChoice = 1;
  // These two say that row 1 was picked. The call must not take them for its own answer.
  gOptionChosen = 1;
  Run([&] {
    UINT16 selection = 0xAAAA;
    const EFI_STATUS status = ShowGraphicalPostMenu(nullptr, kNoText, kNoText, hidden.data(), 1, &selection);
    answer = Answer{status, selection};
  });
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->status, EFI_UNSUPPORTED);
  // The start value has been replaced by 0, so the caller gets a defined selection even without a
  // pick.
  EXPECT_EQ(answer->selection, 0);
  Settle();
  EXPECT_EQ(gShownPage, gMessageBoxPage);
  // 66 and 67 are the message box's text and its Ok button. The result code marks this message as
  // the one for an empty popup.
  EXPECT_EQ(Shown(gMessageBoxPage, 66), "No Valid File Available in the Selected File System");
  EXPECT_EQ(MessageBoxResultCode(*Node(gMessageBoxPage, 67)->item), dialog_result::kNoOptions);

  UINT16 selection = 0;
  // These are called directly and not through the loop, because missing items or a missing place
  // for the selection are refused before anything waits.
  EXPECT_EQ(ShowGraphicalPostMenu(nullptr, kNoText, kNoText, nullptr, 1, &selection), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowGraphicalPostMenu(nullptr, kNoText, kNoText, hidden.data(), 1, nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace

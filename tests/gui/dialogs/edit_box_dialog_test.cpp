// The edit-box dialog that other drivers open: the text typed and taken by Enter or Ok goes into the caller's buffer,
// no longer than it allows; Cancel leaves the buffer as it was.
#include "gui/dialogs/edit_box_dialog.h"

#include "engine/text/language.h"
#include "resources/string_ids.h"
#include "tests/gui/dialogs/dialog_fixture.h"

using namespace sim::key;

namespace {

// The dialog's nodes.
constexpr UINT32 kTitle = 36868;
constexpr UINT32 kPrompt = 36869;
constexpr UINT32 kEdit = 36870;
constexpr UINT32 kOk = 36871;
constexpr UINT32 kCancel = 36872;

// In these tests the status stays empty while the dialog is open and gets its value when the
// blocking call returns, so it doubles as the sign that the dialog is over.
class EditBoxDialogTest : public DialogTest {
 protected:
  // A buffer of six characters and the terminator, which starts with "ab".
  void Open(std::optional<EFI_STATUS>& status, EFI_HII_HANDLE package = nullptr, EFI_STRING_ID title = 0,
            EFI_STRING_ID prompt = 0) {
    // The call runs after this line has returned, so the ids are captured by copy; only the status
    // is a reference and must outlive the dialog.
    Run([=, this, &status] { status = RunEditBoxDialog(package, title, prompt, buffer.data(), kLength); });
    // The page is tested for null first, so that two null pointers do not count as an open dialog.
    ASSERT_TRUE(Until([] { return gEditBoxPage && gShownPage == gEditBoxPage; }));
    Settle();
  }

  std::u16string Buffer() const { return buffer.data(); }

  static constexpr UINTN kLength = 6;
  // Six characters, the terminator and four spare ones make eleven. The spare ones start as zero,
  // so a write past the terminator shows up.
  std::array<CHAR16, kLength + 1 + 4> buffer = {u'a', u'b'};
};

TEST_F(EditBoxDialogTest, TheTakenTextGoesIntoTheCallersBufferWithinItsLength) {
  struct Case {
    const char* name;
    std::function<void()> take;
    EFI_STATUS status;
    std::u16string text;
  };
  // The box starts with "ab" and eight characters would result from typing six more, but only six
  // fit: "abcdef" is taken, "gh" is not. Cancel must leave "ab" although the same text was typed.
  const Case cases[] = {
      {"Enter", [this] { machine.keyboard->Press(kEnter); }, EFI_SUCCESS, u"abcdef"},
      {"click on Ok", [this] { Click(gEditBoxPage, kOk); }, EFI_SUCCESS, u"abcdef"},
      {"click on Cancel", [this] { Click(gEditBoxPage, kCancel); }, EFI_ABORTED, u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning the whole array also zeroes the rest, which removes the text the case before left
    // there.
    buffer = {u'a', u'b'};
    std::optional<EFI_STATUS> status;
    Open(status);
    EXPECT_EQ(Shown(gEditBoxPage, kTitle), "Edit Box");
    EXPECT_EQ(Shown(gEditBoxPage, kPrompt), "Please input..............");
    machine.keyboard->TypeSlowly(u"cdefgh");
    // Typing is only queued, so the test waits for the last key; taking the text sooner would take
    // a part of it.
    ASSERT_TRUE(Until([this] { return machine.keyboard->Pending() == 0; }));
    Settle();
    c.take();
    ASSERT_TRUE(Until([&] { return status.has_value(); }));
    EXPECT_EQ(*status, c.status);
    EXPECT_EQ(Buffer(), c.text);
    // Index 6 holds the terminator, so index 7 is the first character the dialog must not touch.
    EXPECT_EQ(buffer[kLength + 1], u'\0') << "written beyond the terminator";
    Settle();
    EXPECT_EQ(gShownPage, home);
    EXPECT_EQ(gModalDialogActive, 0);
  }
}

TEST_F(EditBoxDialogTest, ADriversTitleAndPromptAreShownAndTheNextBoxHasItsOwnAgain) {
  std::optional<EFI_STATUS> status;
  // The form set's prompts serve as ready-made texts: the ids are looked up in the package list
  // passed with them.
  Open(status, forms, Question(dialogs_forms::question::kSecret)->prompt_id,
       Question(dialogs_forms::question::kMode)->prompt_id);
  SCOPED_TRACE(SavePng("edit_box"));
  EXPECT_EQ(Shown(gEditBoxPage, kTitle), "Secret");
  EXPECT_EQ(Shown(gEditBoxPage, kPrompt), "Mode");
  EXPECT_EQ(Shown(gEditBoxPage, kEdit), "ab");
  Click(gEditBoxPage, kCancel);
  ASSERT_TRUE(Until([&] { return status.has_value(); }));

  // Opened again without a package or ids, the dialog must fall back to its own title and not keep
  // "Secret".
  status.reset();
  Open(status);
  EXPECT_EQ(Shown(gEditBoxPage, kTitle), "Edit Box");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return status.has_value(); }));
}

TEST_F(EditBoxDialogTest, ItsOwnTitleAndPromptAreInTheLanguageShown) {
  // The language is set before the dialog opens, and cleared at the end because the global
  // outlives this test.
  gPlatformLangCache = "fr-FR";
  std::optional<EFI_STATUS> status;
  Open(status);
  EXPECT_EQ(Shown(gEditBoxPage, kTitle), "Zone de saisie");
  EXPECT_EQ(Shown(gEditBoxPage, kPrompt), "Veuillez saisir..............");
  Click(gEditBoxPage, kCancel);
  ASSERT_TRUE(Until([&] { return status.has_value(); }));
  gPlatformLangCache.clear();
}

TEST_F(EditBoxDialogTest, AnotherDriversLengthBoundsWhatIsReadAndWhatIsTyped) {
  // A buffer filled to its last character, without a terminator: the text is read no further than the length.
  std::vector<CHAR16> full(kLength + 1, u'x');
  std::optional<EFI_STATUS> status;
  // Seven x's with a length of six: six are shown, and Enter puts the terminator over the seventh,
  // so the buffer then reads as a string of six.
  Run([&] { status = RunEditBoxDialog(nullptr, 0, 0, full.data(), kLength); });
  ASSERT_TRUE(Until([] { return gShownPage == gEditBoxPage; }));
  Settle();
  EXPECT_EQ(Shown(gEditBoxPage, kEdit), "xxxxxx");
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return status.has_value(); }));
  EXPECT_EQ(std::u16string(full.data()), u"xxxxxx");

  // A length beyond 32 bits is no short limit.
  std::array<CHAR16, 16> roomy = {u'a', u'b'};
  status.reset();
  // Cut to 32 bits this length would be 2, which "ab" already fills, and nothing more could be
  // typed. The real buffer has 16 characters, so the typed text must stay short of that.
  Run([&] { status = RunEditBoxDialog(nullptr, 0, 0, roomy.data(), (UINTN{1} << 32) + 2); });
  ASSERT_TRUE(Until([] { return gShownPage == gEditBoxPage; }));
  Settle();
  machine.keyboard->TypeSlowly(u"cdef");
  ASSERT_TRUE(Until([this] { return machine.keyboard->Pending() == 0; }));
  Settle();
  machine.keyboard->Press(kEnter);
  ASSERT_TRUE(Until([&] { return status.has_value(); }));
  EXPECT_EQ(*status, EFI_SUCCESS);
  EXPECT_EQ(std::u16string(roomy.data()), u"abcdef");
}

}  // namespace

// Every dialog in each of the nine languages, and in English on the smaller screen, for a look at the pictures in
// build/screens: the longest texts must fit.
#include "engine/text/language.h"
#include "gui/dialogs/edit_box_dialog.h"
#include "gui/dialogs/message_box.h"
#include "gui/dialogs/option_popup.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/dialogs/progress_dialog.h"
#include "resources/string_ids.h"
#include "tests/gui/dialogs/dialog_fixture.h"

namespace {

constexpr const char* kLanguages[] = {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"};

// Holds the round through the dialogs once, for the fixture that varies the language and the one
// that varies the screen.
class DialogPictures : public DialogTest {
 protected:
  void EveryDialog(const std::string& suffix);

  // Shows `page` as `show` leaves it, saves the picture and goes back to the page under the dialogs.
  void Picture(const std::string& name, std::function<void()> show) {
    // The call is only queued here; settling gives it time to run, so references it captures need
    // to last no longer than this method.
    Run(std::move(show));
    Settle();
    SavePng(name + "_" + suffix_);
    Run([this] { ShowPage(home, nullptr); });
    Settle();
  }

  // Keeps the pictures of different runs apart; EveryDialog sets it before the first picture is
  // taken.
  std::string suffix_;
};

class LanguagesTest : public DialogPictures, public testing::WithParamInterface<const char*> {};

class SmallScreenTest : public DialogPictures {
 protected:
  // This has to happen before the suite's first fixture is constructed, because the machine reads
  // the resolution in its constructor; SetUp would be too late. The value is put back afterwards
  // for the suites that follow.
  static void SetUpTestSuite() { gDialogScreen = {1024, 600}; }
  static void TearDownTestSuite() { gDialogScreen = {1024, 768}; }
};

// The pages that are only filled come first, then the dialogs whose calls wait for an answer. The
// progress box is last because nothing here closes it.
void DialogPictures::EveryDialog(const std::string& suffix) {
  suffix_ = suffix;
  Picture("message", [] {
    // The number is the result code that both buttons will carry. It has no effect here, as no
    // button is pressed.
    FillMessageBoxPage(StandardMessage(MessageRow::SaveUserDefaults), 6);
    ShowPage(gMessageBoxPage, nullptr);
  });
  Picture("message_long", [] {
    FillMessageBoxPage(kSecureBootNoticeMessage, 20);
    ShowPage(gMessageBoxPage, nullptr);
  });
  Picture("message_legend", [] {
    FillMessageBoxPage(StandardMessage(MessageRow::GeneralHelp), 23);
    ShowPage(gMessageBoxPage, nullptr);
  });
  MENU_ITEM question{.category = ItemCategory::Engine,
                     .subtype = engine_item::kValue,
                     .control = Question(dialogs_forms::question::kSecret)};
  const std::array<CHAR16, 8> stored = {u'x'};
  const CONTROL_INFO& control = *question.control;
  // The question's variable gets a non-empty value first, so the dialog is prepared for a question
  // that already has one.
  ASSERT_EQ(gVariableCache.Write(control.variable, GetIfrVarOffset(control), BytesOf(stored)), EFI_SUCCESS);
  Picture("password", [&question] {
    PreparePasswordDialog(*gPasswordPage, question);
    ShowPage(gPasswordPage, nullptr);
  });

  // The blocking dialogs are shown by their calls and closed by their buttons.
  std::optional<EFI_STATUS> edited;
  std::array<CHAR16, 9> buffer{};
  Run([&] { edited = RunEditBoxDialog(nullptr, 0, 0, buffer.data(), 8); });
  ASSERT_TRUE(Until([] { return gShownPage == gEditBoxPage; }));
  Settle();
  SavePng("edit_box_" + suffix);
  // This is the Cancel button. The call must have returned before the next dialog opens, since it
  // still uses the local buffer and status.
  Click(gEditBoxPage, 36872);
  ASSERT_TRUE(Until([&] { return edited.has_value(); }));

  std::vector<POST_MENU_ITEM> items = {{.text = str::kSaveAndExitTitle}, {.text = str::kExitWithoutSavingTitle}};
  std::optional<EFI_STATUS> picked;
  Run([&] {
    UINT16 selection = 0;
    picked = ShowGraphicalPostMenu(nullptr, str::kSelectFileSystem, kNoText, items.data(), 2, &selection);
  });
  ASSERT_TRUE(Until([] { return gShownPage == gOptionPopupPage; }));
  Settle();
  SavePng("option_popup_" + suffix);
  // Cancel again, by the popup's own numbering; the call returns without a pick, and only its
  // return matters here.
  Click(gOptionPopupPage, 23);
  ASSERT_TRUE(Until([&] { return picked.has_value(); }));

  void* box = this;
  Run([&] {
    ShowGraphicalInfoBox(InfoBoxOperation::Open, nullptr, nullptr, nullptr, 0, &box, nullptr);
    ShowGraphicalInfoBox(InfoBoxOperation::Update, nullptr, nullptr, nullptr, 75, &box, nullptr);
  });
  Settle();
  SavePng("progress_" + suffix);
}

TEST_P(LanguagesTest, EveryDialog) {
  // The language must be in place before the dialogs are filled and opened, as their texts are
  // looked up then.
  gPlatformLangCache = GetParam();
  EveryDialog(GetParam());
  gPlatformLangCache.clear();
}

TEST_F(SmallScreenTest, EveryDialog) { EveryDialog("1024x600"); }

INSTANTIATE_TEST_SUITE_P(Nine, LanguagesTest, testing::ValuesIn(kLanguages), [](const auto& info) {
  std::string name = info.param;
  // Test names may hold only letters, digits and underscores, so "zh-cht" becomes "zhcht". The
  // names must still differ from one another without the hyphens.
  std::erase(name, '-');
  return name;
});

}  // namespace

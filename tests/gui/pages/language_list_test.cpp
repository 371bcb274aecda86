// The language list: it offers the engine's languages with the current one chosen, and a pick switches the setup's
// language at once, in storage and on the page that the list was opened from.
#include "gui/pages/language_list.h"
#include "gui/pages/front_pages.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "tests/gui/pages/pages_fixture.h"

namespace {

constexpr UINT32 kListKey = 3;
constexpr UINT32 kContinueCaptionOwnId = 81;

size_t IndexOf(std::string_view code) {
  for (size_t i = 0; i < gLanguageList.size(); ++i) {
    if (gLanguageList[i].code == code) return i;
  }
  throw std::runtime_error("no such language");
}

MENU_NODE* NodeOfRecord(MENU_NODE& node, UINT32 record) {
  if (node.record_id == record) return &node;
  for (MENU_NODE* child = node.first_child; child; child = child->next) {
    if (MENU_NODE* found = NodeOfRecord(*child, record)) return found;
  }
  return nullptr;
}

}  // namespace

class LanguageList : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    BuildFrontPage();
    gCurrentPage = gFrontPage;
    gCurrentItem = gFrontPage->item;
    ShowPage(gCurrentPage, gCurrentItem);
  }

  MENU_ITEM& List() { return *FindNodeByKey(gLanguagePopup, kListKey)->item; }
  LIST_ITEM_DATA& Data() { return *List().DataAs<LIST_ITEM_DATA>(); }
  std::string Continue() { return Shown(*NodeOfRecord(*gFrontPage, kContinueCaptionOwnId)); }
};

TEST_F(LanguageList, OffersEveryLanguageWithTheCurrentOneChosen) {
  ASSERT_EQ(gLanguageList.size(), 9u);
  gPlatformLangCache = "ja-JP";
  SetVariableValue(var::kLanguage, 0, BytesOf(static_cast<UINT16>(IndexOf("ja-JP"))));
  ShowLanguageList();
  ASSERT_NE(gLanguagePopup, nullptr);
  Look(gLanguagePopup, "language_list");

  std::vector<std::u16string> names;
  for (const LANGUAGE_ENTRY& language : gLanguageList) names.push_back(language.name);
  EXPECT_EQ(Data().texts, names);
  EXPECT_EQ(Data().value, IndexOf("ja-JP"));
  // Opened again, it is a new list over the same page.
  ShowLanguageList();
  EXPECT_EQ(Data().value, IndexOf("ja-JP"));
  EXPECT_EQ(gShownPage, gLanguagePopup);
}

TEST_F(LanguageList, APickSwitchesTheLanguageAtOnceAndGoesBack) {
  EXPECT_EQ(Continue(), "Continue");
  ShowLanguageList();
  OnLanguageListEvent(List(), static_cast<INT32>(IndexOf("de-DE")));

  EXPECT_EQ(gPlatformLangCache, "de-DE");
  const std::optional<Buffer> stored = ReadVariable(u"PlatformLang", kGlobalVariableGuid);
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::string(stored->begin(), std::find(stored->begin(), stored->end(), '\0')), "de-DE");
  EXPECT_EQ(gShownPage, gFrontPage);
  EXPECT_EQ(Continue(), "Fortfahren");
  Look(gFrontPage, "front_page_de");

  // The list marks the new language the next time.
  ShowLanguageList();
  EXPECT_EQ(Data().value, IndexOf("de-DE"));
}

TEST_F(LanguageList, APickGivesTheFocusBackToTheItemThatOpenedTheList) {
  constexpr UINT32 kShellTileKey = 263;
  MENU_NODE& tile = *FindNodeByKey(gFrontPage, kShellTileKey);
  gCurrentItem = tile.item;
  ShowPage(gCurrentPage, gCurrentItem);
  Draw();
  ShowLanguageList();
  Draw();
  OnLanguageListEvent(List(), static_cast<INT32>(IndexOf("fr-FR")));
  Draw();
  EXPECT_EQ(gShownPage, gFrontPage);
  EXPECT_EQ(CInputRouter::GetInstance().Focus().GetFocus(), tile.View());
}

TEST_F(LanguageList, APickOutsideTheListChangesNothing) {
  ShowLanguageList();
  const std::string before = gPlatformLangCache;
  OnLanguageListEvent(List(), static_cast<INT32>(gLanguageList.size()));
  EXPECT_EQ(gPlatformLangCache, before);
  EXPECT_EQ(gShownPage, gLanguagePopup);
}

// Pictures of the pages in every language, to look at for texts that do not fit.
TEST_F(LanguageList, ThePagesInEveryLanguage) {
  BuildBootOrderPage();
  BuildBootNowPage();
  for (size_t language = 0; language < gLanguageList.size(); ++language) {
    ShowLanguageList();
    OnLanguageListEvent(List(), static_cast<INT32>(language));
    ASSERT_EQ(gPlatformLangCache, gLanguageList[language].code);
    const std::string code = gLanguageList[language].code;
    Look(gFrontPage, "front_page_" + code);
    Look(gBootOrderPage, "boot_order_page_" + code);
    Look(gBootNowPage, "boot_now_page_" + code);
  }
}

TEST_F(LanguageList, OpensUnderTheButtonThatAsked) {
  CView& button = *CView::Create(layer.Get());
  button.SetBounds(700, 40, 120, 30);
  ShowLanguageList(&button);
  const CView& popup = *gLanguagePopup->View();
  EXPECT_EQ(popup.GetAbsoluteX(), 700);
  EXPECT_EQ(popup.GetAbsoluteY(), 40 + 30 + 3);
}

// The boot menu of the graphical setup: it offers the items that can boot, and the entry picked boots its own item
// however many items before it were left out.
#include "gui/pages/boot_menu.h"

#include "gui/pages/front_pages.h"

#include "tests/gui/pages/pages_fixture.h"

namespace {

constexpr UINT32 kListKey = 40976;
constexpr UINT32 kCancelKey = 40977;

}  // namespace

class BootMenu : public PagesTest {
 protected:
  // Items 0 to 5: A, B (inactive), C, H (hidden), D and E.
  void SetUp() override {
    PagesTest::SetUp();
    StoreBootOption(1, Program(u"A"));
    StoreBootOption(2, Program(u"B", 0));
    StoreBootOption(3, Program(u"C"));
    StoreBootOption(4, Program(u"H", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN));
    StoreBootOption(5, Program(u"D"));
    StoreBootOption(6, Program(u"E"));
    StoreOrder({1, 2, 3, 4, 5, 6});
    BuildBootOptionLists();
  }

  MENU_ITEM& List() { return *FindNodeByKey(gBootMenuPage, kListKey)->item; }

  std::vector<std::string> Entries() {
    std::vector<std::string> texts;
    for (const auto& text : List().DataAs<LIST_ITEM_DATA>()->texts) texts.push_back(Narrow(text));
    return texts;
  }
};

TEST_F(BootMenu, OffersTheItemsThatCanBootAndBootsTheItemOfThePickedEntry) {
  ShowGraphicalBootMenu();
  ASSERT_NE(gBootMenuPage, nullptr);
  Look(gBootMenuPage, "boot_menu");
  EXPECT_THAT(Entries(), testing::ElementsAre("A", "C", "D", "E"));
  ASSERT_NE(FindNodeByKey(gBootMenuPage, kListKey)->widget.Get(), nullptr);

  // Picking asks the list again first, as the widget does when it opens.
  const std::pair<INT32, const char*> picks[] = {{0, "A"}, {1, "C"}, {2, "D"}, {3, "E"}};
  for (const auto& [entry, program] : picks) {
    MENU_ITEM& list = List();
    list.DataAs<LIST_ITEM_DATA>()->on_list(list, kFillListTexts);
    Started();
    FillBootMenuList(list, entry);
    EXPECT_THAT(Started(), testing::ElementsAre(program)) << entry;
  }
  // An entry beyond the list boots nothing.
  Started();
  FillBootMenuList(List(), 4);
  EXPECT_THAT(Started(), testing::IsEmpty());
}

TEST_F(BootMenu, IsBuiltAfreshAtEachOpening) {
  ShowGraphicalBootMenu();
  StoreBootOption(7, Program(u"F"));
  BuildBootOptionLists();
  ShowGraphicalBootMenu();
  ASSERT_NE(gBootMenuPage, nullptr);
  EXPECT_THAT(Entries(), testing::ElementsAre("A", "C", "D", "E", "F"));
  // The menu of the first opening is gone from the screen.
  size_t menus = 0;
  for (CView* view = layer->GetFirstChild(); view; view = view->GetNextSibling()) {
    menus += view->Options().tag == reinterpret_cast<uintptr_t>(gBootMenuPage->item) ? 1 : 0;
  }
  EXPECT_EQ(layer->Children().size(), 1u);
  EXPECT_EQ(menus, 1u);
}

TEST_F(BootMenu, CancelGoesBackToThePageWithoutBooting) {
  BuildFrontPage();
  gCurrentPage = gFrontPage;
  gCurrentItem = gFrontPage->item;
  ShowPage(gCurrentPage, gCurrentItem);
  Draw();
  ShowGraphicalBootMenu();
  ASSERT_NE(gBootMenuPage, nullptr);
  Look(gBootMenuPage, "boot_menu_over_page");
  Started();

  MENU_ITEM& cancel = *FindNodeByKey(gBootMenuPage, kCancelKey)->item;
  cancel.data->on_activate(cancel, nullptr);
  Draw();
  EXPECT_EQ(gShownPage, gFrontPage);
  EXPECT_THAT(Started(), testing::IsEmpty());
}

class EmptyBootMenu : public PagesTest {};

TEST_F(EmptyBootMenu, WithoutAnyBootItemBuildsNoPage) {
  BuildBootOptionLists();
  ShowGraphicalBootMenu();
  EXPECT_EQ(gBootMenuPage, nullptr);
}

// The editor's tree of a tab: which links open into the pages behind them, on a small made-up page list.
#include <gmock/gmock.h>

#include <deque>

#include "engine/setup_data.h"
#include "gui/favorites/favorites.h"
#include "gui/favorites/favorites_looks.h"

namespace {

using testing::ElementsAre;

// Pages are found by their index in the list.
constexpr PageId kTab = 0;
constexpr PageId kFirst = 1;
constexpr PageId kSecond = 2;
constexpr PageId kExcluded = 3;

EFI_HII_HANDLE const kPackage = reinterpret_cast<EFI_HII_HANDLE>(0x1000);

ControlPtr Question(PageId page, EFI_STRING_ID prompt, UINT16 key) {
  auto control = std::make_shared<CONTROL_INFO>();
  control->hii_handle = kPackage;
  control->type = CONTROL_TYPE_ONE_OF;
  control->page_id = page;
  control->prompt_id = prompt;
  control->key = key;
  return control;
}

ControlPtr Link(PageId page, EFI_STRING_ID prompt, UINT16 key, PageId destination) {
  ControlPtr control = Question(page, prompt, key);
  control->type = CONTROL_TYPE_SUBMENU;
  control->destination = destination;
  return control;
}

PAGE_INFO Page(PageId id, EFI_FORM_ID form_id, PageId parent, std::vector<ControlPtr> controls) {
  return {.hii_handle = kPackage, .form_id = form_id, .id = id, .parent_id = parent, .controls = std::move(controls)};
}

// What an entry and those below it hold: its prompt, then in brackets its entries.
std::string Outline(const MENU_NODE& node) {
  std::string text;
  for (const MENU_NODE* entry = node.first_child; entry; entry = entry->next) {
    const auto* data = entry->HasItem() ? entry->item->DataAs<PACKAGE_TEXT_DATA>() : nullptr;
    if (!text.empty()) text += " ";
    text += std::to_string(data ? data->string : 0);
    if (entry->node_key == fav_key::kTreeBranch) text += "[" + Outline(*entry) + "]";
  }
  return text;
}

class TreeMap : public testing::Test {
 protected:
  ~TreeMap() override { gSetupData.pages = std::move(saved_); }

  std::deque<PAGE_INFO> saved_ = std::exchange(gSetupData.pages, {});
};

TEST_F(TreeMap, PagesThatLinkToEachOtherAndExcludedFormsEndInLeaves) {
  gSetupData.pages = {
      Page(kTab, 10004, kTopPage, {Question(kTab, 10, 1), Link(kTab, 11, 2, kFirst), Link(kTab, 12, 3, kTab)}),
      // The first and the second page lead to each other, and back to the tab.
      Page(kFirst, 10100, kTab, {Question(kFirst, 20, 1), Link(kFirst, 21, 2, kSecond), Link(kFirst, 22, 3, kTab)}),
      Page(kSecond, 10101, kFirst,
           {Link(kSecond, 30, 1, kFirst), Link(kSecond, 31, 2, kExcluded), Link(kSecond, 32, 3, 99)}),
      Page(kExcluded, 10025, kSecond, {Question(kExcluded, 40, 1)}),
  };
  MENU_NODE root;
  AddTreeEntries(root, gSetupData.pages[kTab]);
  // A link to a page on the way down, to itself, to an excluded form or to no page at all is a leaf.
  EXPECT_EQ(Outline(root), "10 11[20 21[30 31 32] 22] 12");
}

}  // namespace

// The favourites on the simulated board with its own forms: the list that a first run gets, the editor as a user works
// it with keys and the pointer, the My Favorites tab, and what the stored variables may hold.
#include <gmock/gmock.h>

#include <random>

#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "gui/favorites/favorites.h"
#include "gui/favorites/favorites_looks.h"
#include "gui/menu/page_display.h"
#include "platform/variables.h"
#include "platform/variables/setup.h"
#include "tests/gui/session/user_session.h"
#include "toolkit/containers/tree_node_container.h"

namespace {

namespace key = sim::key;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The board's questions that the favourites offer at first, in the order of its pages: the Tuning tab (where the
// SOC voltage comes before the DRAM voltage), the Advanced tab with its CPU and USB pages, then the Boot tab.
constexpr EFI_STRING_ID kDefaultsInPageOrder[] = {1946, 1991, 1810, 1813, 1814, 1817, 1820, 1909,
                                                  502,  2838, 195,  37,   1745, 39,   2286, 1191};

std::optional<Buffer> Stored(const CHAR16* name) { return ReadVariable(name, kFavoritesVendorGuid); }

class Favorites : public UserSession {
 protected:
  void Enter() {
    EnterByDelete();
    ASSERT_TRUE(gInGraphicalSetup);
    ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  }

  static std::vector<EFI_STRING_ID> ListedPrompts() {
    std::vector<EFI_STRING_ID> prompts;
    for (INT32 i = 0; gFavoriteList && i < gFavoriteCount; ++i) {
      const ControlPtr control = FindFavoriteControl((*gFavoriteList)[i]);
      prompts.push_back(control ? control->prompt_id : 0);
    }
    return prompts;
  }

  static MENU_NODE* EditorNode(UINT32 node_key) { return FindNodeByKey(gFavoritesPage, node_key); }

  static std::vector<MENU_NODE*> ChildrenOf(const MENU_NODE* node) {
    std::vector<MENU_NODE*> children;
    for (MENU_NODE* child = node ? node->first_child : nullptr; child; child = child->next) children.push_back(child);
    return children;
  }

  // The texts of the favourites list's entries, as the editor shows them.
  static std::vector<std::string> EntryTexts() {
    std::vector<std::string> texts;
    for (const MENU_NODE* entry : ChildrenOf(EditorNode(fav_key::kList))) texts.push_back(TextOf(entry));
    return texts;
  }

  static MENU_NODE* ShownTreeMap() {
    for (MENU_NODE* map : ChildrenOf(EditorNode(fav_key::kTreeMaps))) {
      if (map->View() && map->View()->IsVisible()) return map;
    }
    return nullptr;
  }

  static MENU_NODE* TreeEntry(const std::string& text) {
    for (MENU_NODE* entry : ChildrenOf(ShownTreeMap())) {
      if (TextOf(entry) == text) return entry;
    }
    return nullptr;
  }

  void OpenEditor() {
    Press(sim::Key::Scan(SCAN_F3));
    ASSERT_EQ(GetShownPage(), gFavoritesPage);
    ASSERT_TRUE(ShownTreeMap());
  }

  void ClickEditorTab(const std::string& label) {
    for (const MENU_NODE* tab : ChildrenOf(EditorNode(fav_key::kTabList))) {
      if (TextOf(tab) != label) continue;
      machine.pointer->Click(MiddleOf(*tab));
      Settle();
      return;
    }
    ADD_FAILURE() << "no tab " << label;
  }

  // Where the pointer hits an entry's mark at its right end.
  static sim::Position MarkOf(const MENU_NODE& entry, int width) {
    const CView& view = *entry.View();
    return {view.GetAbsoluteX() + width - 10, view.GetAbsoluteY() + CTreeNodeContainer::kHeaderHeight / 2};
  }

  static const CView* Focused() { return CInputRouter::GetInstance().Focus().GetFocus(); }

  void Focus(const MENU_NODE& node) {
    CApplication::GetInstance().SetFocus(node.View());
    Settle();
  }
};

TEST_F(Favorites, AFirstRunListsTheBoardsDefaultsInPageOrderAndTheTabShowsThem) {
  Enter();
  EXPECT_THAT(ListedPrompts(), ElementsAreArray(kDefaultsInPageOrder));
  EXPECT_FALSE(Stored(kFavoritesVariableName));

  ClickTab("My Favorites");
  std::vector<std::string> prompts;
  for (const MENU_NODE* row : ShownRows()) prompts.push_back(TextOf(row->first_child));
  EXPECT_THAT(prompts, ElementsAre("CPU Ratio", "DRAM Frequency", "CPU Core Voltage", "SOC Voltage", "DRAM Voltage",
                                   "Spread Spectrum", "Precision Boost Overdrive", "Package Power Limit",
                                   "Onboard LAN Controller", "HD Audio Controller", "SVM Mode", "Legacy USB Support",
                                   "XHCI Hand-off", "Bootup NumLock State", "Boot Beep", "Boot from Onboard LAN"));
}

TEST_F(Favorites, AreAddedOnceByKeyAndPointerAndRemovedWithTheFocusMovingBack) {
  Enter();
  OpenEditor();
  const size_t defaults = std::size(kDefaultsInPageOrder);
  ClickEditorTab("Boot");
  MENU_NODE* fast_boot = TreeEntry("Fast Boot");
  ASSERT_TRUE(fast_boot);
  Focus(*fast_boot);
  Press(key::kEnter);
  Press(key::kEnter);  // Listed already: nothing more.
  EXPECT_EQ(gFavoriteCount, static_cast<INT32>(defaults + 1));
  EXPECT_EQ(EntryTexts().back(), "Fast Boot");
  EXPECT_THAT(Stored(kFavoritesClearedVariableName), testing::Optional(ElementsAre(0)));

  // A click on the add mark of another entry.
  ClickEditorTab("Main");
  MENU_NODE* date = TreeEntry("System Date");
  ASSERT_TRUE(date);
  const int width = static_cast<CTreeNodeContainer*>(date->widget.Get())->GetClientView().GetWidth();
  machine.pointer->Click(MarkOf(*date, width));
  Settle();
  EXPECT_EQ(gFavoriteCount, static_cast<INT32>(defaults + 2));
  EXPECT_EQ(EntryTexts().back(), "System Date");

  // Delete on the last entry takes it out, and the focus goes to the entry before.
  std::vector<MENU_NODE*> entries = ChildrenOf(EditorNode(fav_key::kList));
  Focus(*entries.back());
  Press(key::kDelete);
  EXPECT_EQ(gFavoriteCount, static_cast<INT32>(defaults + 1));
  EXPECT_EQ(EntryTexts().back(), "Fast Boot");
  EXPECT_EQ(Focused(), ChildrenOf(EditorNode(fav_key::kList)).back()->View());

  // A click on the remove mark of the last, which is in sight.
  entries = ChildrenOf(EditorNode(fav_key::kList));
  const CView& last = *entries.back()->View();
  machine.pointer->Click({last.GetAbsoluteX() + last.GetWidth() - 8, last.GetAbsoluteY() + last.GetHeight() / 2});
  Settle();
  EXPECT_EQ(gFavoriteCount, static_cast<INT32>(defaults));
  EXPECT_NE(EntryTexts().back(), "Fast Boot");

  // Nothing is stored before the save.
  EXPECT_FALSE(Stored(kFavoritesVariableName));
  Press(key::kEscape);
  EXPECT_EQ(GetShownPage(), gAdvancedFrame);
}

TEST_F(Favorites, F4OnAFavoriteOpensItsPageWithTheFocusOnItsValue) {
  Enter();
  OpenEditor();
  std::vector<MENU_NODE*> entries = ChildrenOf(EditorNode(fav_key::kList));
  ASSERT_GE(entries.size(), 11u);
  Focus(*entries[10]);  // SVM Mode, on the CPU page below the Advanced tab.
  Press(sim::Key::Scan(SCAN_F4));
  ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  ASSERT_TRUE(gShownEnginePage);
  EXPECT_EQ(gShownEnginePage->item->form_id, 10038);
  const std::vector<MENU_NODE*> rows = ShownRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(TextOf(rows[0]->first_child), "SVM Mode");
  EXPECT_TRUE(HoldsFocus(*rows[0]));

  // A favourite that opens a page has no value: its row's link takes the focus.
  OpenEditor();
  ClickEditorTab("Boot");
  MENU_NODE* link = TreeEntry("Boot Configuration");
  ASSERT_TRUE(link);
  Focus(*link);
  Press(key::kEnter);
  entries = ChildrenOf(EditorNode(fav_key::kList));
  ASSERT_EQ(EntryTexts().back(), "Boot Configuration");
  Focus(*entries.back());
  Press(sim::Key::Scan(SCAN_F4));
  ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  EXPECT_EQ(gShownEnginePage->item->form_id, 10015);
  const std::vector<MENU_NODE*> boot_rows = ShownRows();
  const auto row = std::ranges::find_if(
      boot_rows, [](const MENU_NODE* shown) { return TextOf(shown->first_child) == "Boot Configuration"; });
  ASSERT_NE(row, boot_rows.end());
  EXPECT_TRUE(HoldsFocus(**row));
}

TEST_F(Favorites, TheToolBarOpensAndFoldsEveryEntryAndPagesThroughTheTree) {
  Enter();
  OpenEditor();
  ClickEditorTab("Boot");
  std::vector<const CTreeNodeContainer*> branches;
  for (const MENU_NODE* entry : ChildrenOf(ShownTreeMap())) {
    if (entry->node_key == fav_key::kTreeBranch)
      branches.push_back(static_cast<CTreeNodeContainer*>(entry->widget.Get()));
  }
  ASSERT_FALSE(branches.empty());
  const auto expanded = [&] {
    return std::ranges::all_of(branches, [](const CTreeNodeContainer* branch) { return branch->IsExpanded(); });
  };
  EXPECT_FALSE(expanded());
  machine.pointer->Click(MiddleOf(*EditorNode(fav_key::kExpandAll)));
  Settle();
  EXPECT_TRUE(expanded());
  EXPECT_EQ(TextOf(EditorNode(fav_key::kExpandLabel)), "collapse all");
  machine.pointer->Click(MiddleOf(*EditorNode(fav_key::kExpandAll)));
  Settle();
  EXPECT_TRUE(std::ranges::none_of(branches, [](const CTreeNodeContainer* branch) { return branch->IsExpanded(); }));
  EXPECT_EQ(TextOf(EditorNode(fav_key::kExpandLabel)), "expand all");

  // The page keys of the tool bar go to the entry of the tree that had the focus, which takes it back: this tree fits
  // its list, so the focus stays there.
  const MENU_NODE* second = TreeEntry("Boot Configuration");
  ASSERT_TRUE(second);
  Focus(*second);
  for (const UINT32 button : {fav_key::kPageDown, fav_key::kPageUp}) {
    machine.pointer->Click(MiddleOf(*EditorNode(button)));
    Settle();
    EXPECT_EQ(Focused(), second->View());
  }
}

TEST_F(Favorites, DeleteAllThenSaveStoresAnEmptyListThatTheNextRunKeeps) {
  // A stored list with a question that this board does not have: it is not shown, and Delete All takes it too.
  const FAVORITE_ENTRY stored[] = {{1, 0, 10004}, {0xFFF0, 0, 10004}};
  ASSERT_EQ(WriteVariable(kFavoritesVariableName, kFavoritesVendorGuid, kStoredRuntime, ElementBytes(stored)),
            EFI_SUCCESS);
  Enter();
  EXPECT_EQ(gFavoriteCount, 2);
  OpenEditor();
  EXPECT_EQ(EntryTexts().size(), FindFavoriteControl(stored[0]) ? 1u : 0u);
  machine.pointer->Click(MiddleOf(*EditorNode(fav_key::kDeleteAll)));
  Settle();
  EXPECT_EQ(gFavoriteCount, 0);
  EXPECT_TRUE(EntryTexts().empty());
  EXPECT_THAT(Stored(kFavoritesClearedVariableName), testing::Optional(ElementsAre(1)));
  Press(key::kEscape);
  Press(sim::Key::Scan(SCAN_F10));
  Press(key::kEnter);
  EXPECT_FALSE(Stored(kFavoritesVariableName));  // An empty list leaves no variable.
}

TEST_F(Favorites, AStoredEmptyingKeepsTheDefaultsAwayAndRecoverBringsThemBack) {
  const UINT8 cleared = 1;
  WriteVariable(kFavoritesClearedVariableName, kFavoritesVendorGuid, kStoredBootTime, BytesOf(cleared));
  Enter();
  EXPECT_EQ(gFavoriteCount, 0);
  OpenEditor();
  machine.pointer->Click(MiddleOf(*EditorNode(fav_key::kRecover)));
  Settle();
  EXPECT_THAT(ListedPrompts(), ElementsAreArray(kDefaultsInPageOrder));
  EXPECT_EQ(EntryTexts().size(), std::size(kDefaultsInPageOrder));
  EXPECT_THAT(Stored(kFavoritesClearedVariableName), testing::Optional(ElementsAre(0)));
}

TEST_F(Favorites, ASecondEntryInOneBootListsEachDefaultOnceAndKeepsToTheRoom) {
  Enter();
  Press(key::kEscape);  // Leave without saving; nothing boots, so the setup comes back.
  Press(key::kEnter);
  machine.firmware.RunFor(1s);
  ASSERT_TRUE(gInGraphicalSetup);
  EXPECT_THAT(ListedPrompts(), ElementsAreArray(kDefaultsInPageOrder));

  // A full list takes no more.
  const INT32 room = static_cast<INT32>(gFavoriteList->size());
  for (INT32 i = gFavoriteCount; i < room; ++i) (*gFavoriteList)[i] = {0xFFF0, static_cast<UINT16>(i), 1};
  (*gFavoriteList)[0] = {};  // Leaves a default out, which the merge would add again.
  gFavoriteCount = room;
  BuildDefaultFavorites();
  EXPECT_EQ(gFavoriteCount, room);
  EXPECT_EQ(gFavoriteList->size(), static_cast<size_t>(room));
}

TEST_F(Favorites, APageOpenedFromTheFavoritesTabLeadsBackToIt) {
  Enter();
  OpenEditor();
  ClickEditorTab("Boot");
  MENU_NODE* link = TreeEntry("Boot Configuration");
  ASSERT_TRUE(link);
  Focus(*link);
  Press(key::kEnter);
  Press(key::kEscape);
  for (const bool by_escape : {true, false}) {
    ClickTab("My Favorites");
    ASSERT_EQ(gShownEnginePage->item->form_id, 10003);
    const std::vector<MENU_NODE*> rows = ShownRows();
    ASSERT_EQ(TextOf(rows.back()->first_child), "Boot Configuration");
    Focus(*rows.back()->first_child);
    Press(key::kEnter);
    machine.firmware.RunFor(1s);
    ASSERT_EQ(gShownEnginePage->item->form_id, 10110);
    if (by_escape) {
      Press(key::kEscape);
    } else {
      MENU_NODE* back = FindNodeByKey(gShownEnginePage, frame_key::kBackButton);
      ASSERT_TRUE(back);
      machine.pointer->Click(MiddleOf(*back));
    }
    machine.firmware.RunFor(1s);
    EXPECT_EQ(gShownEnginePage->item->form_id, 10003) << (by_escape ? "Esc" : "back row");
  }
}

TEST_F(Favorites, EditingOnTheFavoritesTabChangesTheSetting) {
  Enter();
  ClickTab("My Favorites");
  const std::vector<MENU_NODE*> rows = ShownRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(TextOf(rows.front()->first_child), "CPU Ratio");
  Pick(*rows.front(), 2);
  EXPECT_THAT(ShownTexts().front(), "CPU Ratio [38x]");
}

// Whatever the variables hold, the setup starts, the editor opens and the tab shows what can be shown.
struct Stores {
  const char* name;
  Buffer favorites;
  Buffer cleared;
  size_t listed;  // The stored entries, or the defaults.
  size_t room;
};

Buffer Random(size_t size) {
  std::mt19937 random(size);
  Buffer bytes(size);
  for (UINT8& byte : bytes) byte = static_cast<UINT8>(random());
  return bytes;
}

class StoredFavorites : public Favorites, public testing::WithParamInterface<Stores> {};

TEST_P(StoredFavorites, AreSurvived) {
  const Stores& stores = GetParam();
  if (!stores.favorites.empty()) {
    ASSERT_EQ(WriteVariable(kFavoritesVariableName, kFavoritesVendorGuid, kStoredRuntime, stores.favorites),
              EFI_SUCCESS);
  }
  if (!stores.cleared.empty()) {
    ASSERT_EQ(WriteVariable(kFavoritesClearedVariableName, kFavoritesVendorGuid, kStoredBootTime, stores.cleared),
              EFI_SUCCESS);
  }
  Enter();
  ASSERT_TRUE(gFavoriteList);
  EXPECT_EQ(gFavoriteCount, static_cast<INT32>(stores.listed));
  EXPECT_EQ(gFavoriteList->size(), stores.room);
  OpenEditor();
  Press(key::kEscape);
  ClickTab("My Favorites");
  EXPECT_EQ(GetShownPage(), gAdvancedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, StoredFavorites,
    testing::Values(Stores{"OddLength", Buffer{1, 0, 0, 0, 0x19, 0x27, 7}, {}, 1, 101},
                    Stores{"NamingNothing", Buffer(12, 0xFF), {}, 2, 102},
                    Stores{"Random", Random(600), Buffer{0x5A}, 100, 200},
                    Stores{"Huge", Random(4000 * 6), Buffer{1, 2, 3}, 4000, 4100},
                    Stores{"ZeroCleared", {}, Buffer{0}, std::size(kDefaultsInPageOrder), kFavoriteRoom},
                    Stores{"LongCleared", {}, Buffer{1, 0, 2, 3}, 0, kFavoriteRoom},
                    Stores{"OddCleared", {}, Buffer{0xFE}, 0, kFavoriteRoom}),
    [](const auto& info) { return info.param.name; });

}  // namespace

// The front page: its tiles come in the stored order, a broken order still shows every tile once, and saving writes
// the order that is shown.
#include "gui/pages/front_pages.h"
#include "platform/variables.h"
#include "tests/gui/pages/pages_fixture.h"

namespace {

constexpr UINT32 kTilesKey = 258;
constexpr UINT32 kShellTileKey = 263;
constexpr UINT32 kBootOrderTileKey = 264;
constexpr UINT32 kBootMenuTileKey = 265;

std::vector<UINT32> TileRecords(MENU_NODE& page) {
  std::vector<UINT32> records;
  for (MENU_NODE* tile = FindNodeByKey(&page, kTilesKey)->first_child; tile; tile = tile->next)
    records.push_back(tile->record_id);
  return records;
}

void StoreFrontPageOrder(const std::vector<UINT16>& order) {
  ASSERT_EQ(WriteVariable(kFrontPageOrderName, kFrontPageOrderGuid, kStoredRuntime, ElementBytes(order)), EFI_SUCCESS);
}

std::vector<UINT16> StoredFrontPageOrder() {
  return ReadArray<UINT16>(ReadVariable(kFrontPageOrderName, kFrontPageOrderGuid).value_or(Buffer()));
}

}  // namespace

using FrontPage = PagesTest;

TEST_F(FrontPage, WithoutAStoredOrderTheTilesComeInTableOrderAndSavingStoresIt) {
  BuildFrontPage();
  ASSERT_NE(gFrontPage, nullptr);
  EXPECT_THAT(TileRecords(*gFrontPage), testing::ElementsAre(45, 46, 47, 48, 49));
  Look(gFrontPage, "front_page");

  // The list's entries carry their records' indices, which is what a drag reports.
  CView* tiles = FindNodeByKey(gFrontPage, kTilesKey)->widget.Get()->GetContentView();
  std::vector<uintptr_t> tags;
  for (CView* tile = tiles->GetFirstChild(); tile; tile = tile->GetNextSibling()) tags.push_back(tile->Options().tag);
  EXPECT_THAT(tags, testing::ElementsAre(5, 6, 7, 8, 9));
  EXPECT_EQ(Shown(*FindNodeByKey(gFrontPage, 260)), "Start");

  SaveFrontPageLayout();
  const std::optional<Buffer> stored = ReadVariable(kFrontPageOrderName, kFrontPageOrderGuid);
  ASSERT_TRUE(stored);
  EXPECT_THAT(*stored, testing::ElementsAre(5, 0, 6, 0, 7, 0, 8, 0, 9, 0));
}

TEST_F(FrontPage, AStoredOrderPlacesEachTileOnceWhateverItNames) {
  struct Case {
    std::vector<UINT16> stored;
    std::vector<UINT32> shown;  // Own ids of the tiles' records.
  };
  const Case cases[] = {
      {{9, 8, 7, 6, 5}, {49, 48, 47, 46, 45}},
      // Not a tile, a tile twice, and too short: each of those places takes the first tile left.
      {{7, 3, 7, 5}, {47, 45, 46, 48, 49}},
      {{9, 9, 9, 9, 9, 9, 9}, {49, 45, 46, 47, 48}},
      {{6, 6, 7, 8, 9}, {46, 45, 47, 48, 49}},
      {{0xFFFF, 6}, {45, 46, 47, 48, 49}},
  };
  for (const Case& each : cases) {
    StoreFrontPageOrder(each.stored);
    BuildFrontPage();
    ASSERT_NE(gFrontPage, nullptr);
    EXPECT_EQ(TileRecords(*gFrontPage), each.shown) << testing::PrintToString(each.stored);
    // What a save writes is what is shown.
    SaveFrontPageLayout();
    std::vector<UINT16> written;
    for (UINT32 record : each.shown) written.push_back(static_cast<UINT16>(record - 40));
    EXPECT_EQ(StoredFrontPageOrder(), written);
  }
}

TEST_F(FrontPage, AStoredOrderOfAnOddSizeCountsItsWholeEntriesOnly) {
  ASSERT_EQ(WriteVariable(kFrontPageOrderName, kFrontPageOrderGuid, kStoredRuntime, Buffer{8, 0, 5}), EFI_SUCCESS);
  BuildFrontPage();
  EXPECT_THAT(TileRecords(*gFrontPage), testing::ElementsAre(48, 45, 46, 47, 49));
  SaveFrontPageLayout();
  EXPECT_THAT(StoredFrontPageOrder(), testing::ElementsAre(8, 5, 6, 7, 9)) << "a save writes all five";
}

TEST_F(FrontPage, ARearrangedOrderIsSavedAndComesBackAtTheNextBuild) {
  BuildFrontPage();
  gFrontPageOrder = {8, 5, 6, 7, 9};  // As a drag leaves it.
  SaveFrontPageLayout();
  BuildFrontPage();
  EXPECT_THAT(TileRecords(*gFrontPage), testing::ElementsAre(48, 45, 46, 47, 49));

  // A save that stays in setup keeps the order, so a later drag is saved too.
  SaveFrontPageLayout();
  EXPECT_EQ(gFrontPageOrder.size(), 5u);
  gFrontPageOrder = {9, 8, 5, 6, 7};
  SaveFrontPageLayout();
  EXPECT_THAT(StoredFrontPageOrder(), testing::ElementsAre(9, 8, 5, 6, 7));
}

TEST_F(FrontPage, TheShellTileStartsTheShellFromADiskAndComesBackToThePage) {
  disk.Files().AddFile(u"\\shell.efi", machine.firmware.MakeApplication("shell", [](auto...) { return EFI_SUCCESS; }));
  BuildFrontPage();
  gCurrentPage = gFrontPage;
  gCurrentItem = gFrontPage->item;
  ShowPage(gCurrentPage, gCurrentItem);
  Draw();
  Started();

  Activate(*FindNodeByKey(gFrontPage, kShellTileKey));
  EXPECT_THAT(Started(), testing::ElementsAre("shell"));
  EXPECT_EQ(gShownPage, gFrontPage);
}

TEST_F(FrontPage, TheBootTilesOpenTheirPages) {
  BuildFrontPage();
  BuildBootOrderPage();
  BuildBootNowPage();
  for (const auto& [tile, page] : {std::pair{kBootOrderTileKey, gBootOrderPage}, {kBootMenuTileKey, gBootNowPage}}) {
    ShowPage(gFrontPage, static_cast<MENU_ITEM*>(nullptr));
    Activate(*FindNodeByKey(gFrontPage, tile));
    EXPECT_EQ(gShownPage, page) << tile;
  }
}

// A second run of the setup in one boot builds the pages again while the first run's widgets may still be up.
TEST_F(FrontPage, BuiltAgainItLeavesOnlyItsNewWidgetsOnTheScreen) {
  BuildFrontPage();
  ShowPage(gFrontPage, static_cast<MENU_ITEM*>(nullptr));
  Draw();
  BuildFrontPage();
  ShowPage(gFrontPage, static_cast<MENU_ITEM*>(nullptr));
  Draw();
  ASSERT_EQ(layer->Children().size(), 1u);
  EXPECT_EQ(layer->GetFirstChild()->Options().tag, reinterpret_cast<uintptr_t>(gFrontPage->item));
  EXPECT_THAT(TileRecords(*gFrontPage), testing::ElementsAre(45, 46, 47, 48, 49));
}

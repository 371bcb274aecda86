// The boot-order page and the boot-now page, built from the boot options that an operating system left behind.
#include "boot/options/boot_items.h"
#include "gui/dialogs/message_box.h"
#include "gui/pages/front_pages.h"
#include "platform/device_path.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "tests/gui/pages/pages_fixture.h"

namespace {

constexpr UINT32 kBootOrderListKey = 65542;
constexpr UINT32 kBootNowListKey = 22;
constexpr UINT32 kBootOrderBackKey = 65538;
constexpr UINT32 kBootNowBackKey = 18;

namespace class_key {
constexpr UINT32 kHardDisk = 65543;
constexpr UINT32 kUsb = 65544;
constexpr UINT32 kOptical = 65546;
constexpr UINT32 kFloppy = 65547;
}  // namespace class_key

DevicePath CdPath() {
  CDROM_DEVICE_PATH cd{.BootEntry = 1, .PartitionStart = 0, .PartitionSize = 0x1000};
  return DevicePath().AppendNode(cd).AppendFilePath(u"\\EFI\\BOOT\\BOOTX64.EFI");
}

DevicePath NetworkPath() {
  MAC_ADDR_DEVICE_PATH mac{.MacAddress = {0x52, 0x54, 0, 0x12, 0x34, 0x56}, .IfType = 1};
  return DevicePath().AppendNode(mac);
}

}  // namespace

class BootPages : public PagesTest {
 protected:
  // Options 1 to 3 are programs, 3 of them hidden; 4 to 7 a CD, a network card, a USB stick and a floppy.
  void SetUp() override {
    PagesTest::SetUp();
    StoreBootOption(1, Program(u"Windows Boot Manager"));
    StoreBootOption(2, Program(u"debian"));
    StoreBootOption(3, Program(u"Recovery", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN));
    LoadOption cd = MakeOption(CdPath());
    cd.description = u"UEFI CD-ROM";
    StoreBootOption(4, cd);
    LoadOption network = MakeOption(NetworkPath());
    network.description = u"UEFI PXE IPv4";
    StoreBootOption(5, network);
    StoreBootOption(6, MakeLegacyOption(BBS_TYPE_USB));
    StoreBootOption(7, MakeLegacyOption(BBS_TYPE_FLOPPY));
    StoreOrder({2, 1, 3, 4, 5, 6, 7});
    BuildBootOptionLists();
  }
};

TEST_F(BootPages, TheBootOrderPageListsTheOrderWithTheIconOfEachDeviceClass) {
  BuildBootOrderPage();
  ASSERT_NE(gBootOrderPage, nullptr);
  Look(gBootOrderPage, "boot_order_page");

  MENU_NODE& list = *FindNodeByKey(gBootOrderPage, kBootOrderListKey);
  std::vector<std::pair<UINT32, UINT32>> entries;  // Option number, node key.
  for (MENU_NODE* entry : Children(list)) entries.emplace_back(entry->item->data->text_or_value, entry->node_key);
  using class_key::kHardDisk;
  // The boot options put the hidden one last when they read the order.
  EXPECT_THAT(entries, testing::ElementsAre(testing::Pair(2, kHardDisk), testing::Pair(1, kHardDisk),
                                            testing::Pair(4, class_key::kOptical), testing::Pair(5, kHardDisk),
                                            testing::Pair(6, class_key::kUsb), testing::Pair(7, class_key::kFloppy),
                                            testing::Pair(3, kHardDisk)));
  EXPECT_EQ(gBootOrderPageSize, 14u);
  // The texts are the options' names; the class rows gave the entries their size.
  const std::vector<MENU_NODE*> shown = Children(list);
  EXPECT_EQ(Shown(*shown[0]), "debian");
  EXPECT_EQ(Shown(*shown[2]), "UEFI CD-ROM");
  EXPECT_EQ(shown[0]->View()->GetWidth(), 530);
  EXPECT_EQ(shown[0]->View()->GetHeight(), 50);
  EXPECT_EQ(Shown(*FindNodeByKey(gBootOrderPage, 65539)), "Boot");

  // Without "BootOrder" the list is empty.
  StoreOrder({});
  EXPECT_EQ(BuildBootOrderList(), EFI_NOT_FOUND);
  EXPECT_EQ(list.first_child, nullptr);
}

TEST_F(BootPages, TheBootNowPageLeavesOutHiddenOptionsAndEachEntryBootsItsOwnItem) {
  BuildBootNowPage();
  ASSERT_NE(gBootNowPage, nullptr);
  Look(gBootNowPage, "boot_now_page");

  // The items follow the option list: 1, 2, 3 (hidden), 4, 5, then one item for each legacy device.
  std::vector<std::pair<std::string, UINT16>> entries;
  for (MENU_NODE* entry : Children(*FindNodeByKey(gBootNowPage, kBootNowListKey))) {
    entries.emplace_back(Shown(*entry), BootNowEntryItemIndex(*entry->item).value_or(0xFFFF));
  }
  ASSERT_GE(entries.size(), 4u);
  EXPECT_THAT(std::vector(entries.begin(), entries.begin() + 4),
              testing::ElementsAre(testing::Pair("Windows Boot Manager", 0), testing::Pair("debian", 1),
                                   testing::Pair("UEFI CD-ROM", 3), testing::Pair("UEFI PXE IPv4", 4)));
  for (const auto& [name, item] : entries) EXPECT_NE(name, "Recovery");

  MENU_ITEM other{.category = ItemCategory::Graphical, .subtype = graphical_item::kCaption};
  EXPECT_EQ(BootNowEntryItemIndex(other), std::nullopt);
}

// The back buttons ask before leaving: Ok on the boot-order page writes the order the user dragged into place and
// goes to the front page, Cancel stays; on the boot-now page Ok only goes to the front page.
TEST_F(BootPages, TheBackButtonsAskBeforeGoingToTheFrontPage) {
  BuildMessageBoxPage();
  // The box's own buttons, which carry the result code that the question asked for.
  const auto button = [](UINT32 own_id) -> MENU_ITEM& {
    const auto find = [](auto& self, MENU_NODE* node, UINT32 id) -> MENU_NODE* {
      if (!node || node->record_id == id) return node;
      for (MENU_NODE* child = node->first_child; child; child = child->next) {
        if (MENU_NODE* found = self(self, child, id)) return found;
      }
      return nullptr;
    };
    return *find(find, gMessageBoxPage, own_id)->item;
  };
  constexpr UINT32 kOkButton = 67;
  constexpr UINT32 kCancelButton = 68;
  MENU_NODE& box = *gMessageBoxPage;
  BuildFrontPage();
  BuildBootOrderPage();
  BuildBootNowPage();
  MENU_NODE& order_back = *FindNodeByKey(gBootOrderPage, kBootOrderBackKey);
  MENU_NODE& now_back = *FindNodeByKey(gBootNowPage, kBootNowBackKey);

  ShowPage(gBootOrderPage, static_cast<MENU_ITEM*>(nullptr));
  Activate(order_back);
  EXPECT_EQ(gShownPage, &box);
  OnMessageBoxCancel(button(kCancelButton), nullptr);
  EXPECT_EQ(gShownPage, gBootOrderPage);

  const std::vector<UINT16> stored = ReadArray<UINT16>(*ReadVariable(u"BootOrder", kGlobalVariableGuid));
  EditedBootOrder().assign(stored.rbegin(), stored.rend());
  Activate(order_back);
  OnMessageBoxOk(button(kOkButton), nullptr);
  EXPECT_EQ(gShownPage, gFrontPage);
  EXPECT_EQ(ReadArray<UINT16>(*ReadVariable(u"BootOrder", kGlobalVariableGuid)),
            std::vector<UINT16>(stored.rbegin(), stored.rend()));

  ShowPage(gBootNowPage, static_cast<MENU_ITEM*>(nullptr));
  Activate(now_back);
  EXPECT_EQ(gShownPage, &box);
  OnMessageBoxCancel(button(kCancelButton), nullptr);
  EXPECT_EQ(gShownPage, gBootNowPage);
  Activate(now_back);
  OnMessageBoxOk(button(kOkButton), nullptr);
  EXPECT_EQ(gShownPage, gFrontPage);
  EXPECT_THAT(Started(), testing::IsEmpty());
  gMessageBoxPage = nullptr;
}

// A second run of the setup in one boot builds the pages again while the first run's widgets may still be up.
TEST_F(BootPages, BuiltAgainTheyLeaveOnlyTheirNewWidgetsOnTheScreen) {
  const std::pair<void (*)(), MENU_NODE**> pages[] = {{BuildBootOrderPage, &gBootOrderPage},
                                                      {BuildBootNowPage, &gBootNowPage}};
  for (const auto& [build, page] : pages) {
    for (int run = 0; run < 2; ++run) {
      build();
      ASSERT_NE(*page, nullptr);
      ShowPage(*page, static_cast<MENU_ITEM*>(nullptr));
      Draw();
    }
  }
  std::vector<uintptr_t> shown;
  for (CView* view = layer->GetFirstChild(); view; view = view->GetNextSibling()) shown.push_back(view->Options().tag);
  EXPECT_THAT(shown, testing::UnorderedElementsAre(reinterpret_cast<uintptr_t>(gBootOrderPage->item),
                                                   reinterpret_cast<uintptr_t>(gBootNowPage->item)));
  EXPECT_EQ(Children(*FindNodeByKey(gBootOrderPage, kBootOrderListKey)).size(), 7u);
}

// The first wide mode of some displays is 1024 x 600: the pages shrink to it.
class SmallScreenPages : public PagesTestOn<1024, 600> {};

TEST_F(SmallScreenPages, ShrinkToTheScreen) {
  StoreBootOption(1, Program(u"debian"));
  StoreBootOption(2, Program(u"Windows Boot Manager"));
  StoreOrder({1, 2});
  BuildBootOptionLists();
  BuildFrontPage();
  BuildBootOrderPage();
  BuildBootNowPage();
  Look(gFrontPage, "front_page_1024x600");
  Look(gBootOrderPage, "boot_order_page_1024x600");
  Look(gBootNowPage, "boot_now_page_1024x600");
  EXPECT_EQ(gFrontPage->View()->GetHeight(), 600);
  EXPECT_EQ(Children(*FindNodeByKey(gBootOrderPage, kBootOrderListKey))[0]->View()->GetHeight(), 39);
  // The round back buttons stay round.
  for (const auto& [page, key] : {std::pair{gBootOrderPage, kBootOrderBackKey}, {gBootNowPage, kBootNowBackKey}}) {
    const CView& back = *FindNodeByKey(page, key)->View();
    EXPECT_EQ(back.GetWidth(), 37);
    EXPECT_EQ(back.GetHeight(), 37);
  }
}

// The list tags its entries from the working cache's order: opened after a save in the advanced setup changed the
// order, the page lists the new order, and each entry carries its own option's tag, which is what a drag reports.
TEST_F(BootPages, OpenedAfterASaveTheBootOrderPageListsTheOrderAsItIsNow) {
  ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
  BuildBootOrderPage();
  StoreOrder({1, 2, 4, 5, 6, 7, 3});
  BuildBootOptionLists();
  ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
  MENU_ITEM button{.category = ItemCategory::Graphical};
  ShowBootOrderPage(button, nullptr);
  Draw();
  std::vector<std::pair<UINT32, uintptr_t>> entries;  // Option number, tag.
  for (MENU_NODE* entry : Children(*FindNodeByKey(gBootOrderPage, kBootOrderListKey))) {
    ASSERT_NE(entry->View(), nullptr);
    entries.emplace_back(entry->item->data->text_or_value, entry->View()->Options().tag);
  }
  EXPECT_THAT(entries,
              testing::ElementsAre(testing::Pair(1, 1), testing::Pair(2, 2), testing::Pair(4, 4), testing::Pair(5, 5),
                                   testing::Pair(6, 6), testing::Pair(7, 7), testing::Pair(3, 3)));
}

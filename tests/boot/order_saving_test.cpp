#include <gmock/gmock.h>

#include "boot/options/legacy_groups.h"
#include "boot/options/option_deletion.h"
#include "engine/values/save.h"
#include "platform/owners.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/item_counts.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/legacy_bios.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

class OrderSaving : public testing::Test {
 protected:
  OrderSaving() {
    for (const UINT16 number : {1, 2, 3}) StoreBootOption(number, MakeOption());
    StoreOrder({1, 2, 3});
    order_changed_.CreateProtocolNotify(LEGACY_ORDER_CHANGED_GUID, Count, &announcements);
  }

  void EnterSetup() {
    machine.PowerOn();
    BuildBootOptionLists();
    BuildVariableCache();
    announcements = 0;
  }

  static void Choose(size_t slot, UINT16 number) {
    ASSERT_EQ(SetVariableValue(var::kBootOrder, slot * sizeof(UINT16), BytesOf(number)), EFI_SUCCESS);
  }

  static std::optional<UINT32> StoredAttributes(UINT16 number) {
    return ReadVariableAs<UINT32>(OptionVariableName(u"Boot", number).c_str(), kGlobalVariableGuid);
  }

  SimBoard machine;
  int announcements = 0;

 private:
  static void EFIAPI Count(EFI_EVENT, void* count) { ++*static_cast<int*>(count); }

  Event order_changed_;
};

TEST_F(OrderSaving, ChoicesAreStoredAndDisabledOptionsStayInTheOrder) {
  EnterSetup();
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(announcements, 0);

  Choose(0, 3);
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (Numbers{3, 2, 1}));
  EXPECT_EQ(announcements, 1);

  Choose(1, gBootOptionList.disabled_number);
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (Numbers{3, 1, 2}));
  EXPECT_EQ(StoredAttributes(1), LOAD_OPTION_ACTIVE);
  EXPECT_EQ(StoredAttributes(2), 0u);
}

TEST_F(OrderSaving, NothingIsStoredFromAnIncompleteList) {
  machine.PowerOn();
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (Numbers{1, 2, 3}));

  WriteVariable(kBootFlowName, kBootFlowGuid, kVolatileBootTime, BytesOf(BootFlow::FastBoot));
  BuildBootOptionLists();
  ASSERT_EQ(gBootOptionList.options.size(), 1u);
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (Numbers{1, 2, 3}));
}

TEST_F(OrderSaving, ADeletionIsFinalOnlyWhenSaved) {
  EnterSetup();
  machine.Post().ShowPostMessageBox = [](const CHAR16*, const CHAR16*, UINT8, UINT8*) EFIAPI { return EFI_SUCCESS; };
  DeleteBootOption(1);
  DiscardChanges();
  DeleteBootOption(2);
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (Numbers{1, 3}));
  EXPECT_EQ(StoredAttributes(1), LOAD_OPTION_ACTIVE);
  EXPECT_EQ(StoredAttributes(2), std::nullopt);
}

TEST_F(OrderSaving, LegacyGroupsFollowTheBootOrderAndMarkDisabledDevices) {
  sim::Disk disk;
  sim::LegacyBios bios(machine.firmware);
  bios.AddDevice(BBS_TYPE_HARDDRIVE, "Disk 0", disk.DriveHandle());
  bios.AddDevice(BBS_TYPE_HARDDRIVE, "Disk 1");
  bios.AddDevice(BBS_TYPE_CDROM, "Disc 2");
  StoreBootOption(1, MakeLegacyOption(BBS_TYPE_HARDDRIVE));
  StoreBootOption(2, MakeLegacyOption(BBS_TYPE_CDROM));
  StoreLegacyOrder(LegacyOrderBytes({{BBS_TYPE_HARDDRIVE, {0, 1}}, {BBS_TYPE_CDROM, {2}}}));
  EnterSetup();

  gCurrentBbsGroup = 1;
  SetVariableValue(var::kLegacyOrder, LEGACY_DEV_ORDER_GROUP::kHeaderSize, BytesOf(gBootOptionList.disabled_number));
  Choose(0, 2);
  for (int save = 0; save < 2; ++save) {
    EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
    EXPECT_EQ(StoredLegacyOrder(), LegacyOrderBytes({{BBS_TYPE_CDROM, {2}}, {BBS_TYPE_HARDDRIVE, {1, 0xFF00}}}));
    EXPECT_EQ(ReadVariable(kDisabledDevicesName, kBootManagerGuid), ToBuffer(PathOfHandle(disk.DriveHandle())));
    EXPECT_EQ(announcements, 2);
  }
}

}  // namespace

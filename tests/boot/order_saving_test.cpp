#include <gmock/gmock.h>

#include "boot/options/legacy_groups.h"
#include "boot/options/option_deletion.h"
#include "engine/values/action_requests.h"
#include "engine/values/save.h"
#include "engine/variables/defaults.h"
#include "engine/variables/user_defaults.h"
#include "platform/owners.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/default_stores.h"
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
    ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);
    announcements = 0;
  }

  static void Choose(size_t slot, UINT16 number) {
    ASSERT_EQ(SetVariableValue(var::kBootOrder, slot * sizeof(UINT16), BytesOf(number)), EFI_SUCCESS);
  }

  static std::optional<UINT32> StoredAttributes(UINT16 number) {
    return ReadVariableAs<UINT32>(OptionVariableName(u"Boot", number).c_str(), kGlobalVariableGuid);
  }

  static CONTROL_INFO& QuestionOn(VariableIndex variable) {
    for (const PAGE_INFO& page : gSetupData.pages) {
      for (const ControlPtr& control : page.controls) {
        if (control->type == CONTROL_TYPE_ONE_OF && control->variable == variable) return *control;
      }
    }
    throw std::runtime_error("no such question");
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

TEST_F(OrderSaving, SavingTheBoardsFormsUnchangedDamagesNoVariable) {
  StoreBootOption(2, MakeOption(DevicePath().AppendFilePath(u"\\off.efi"), 0));
  StoreBootOption(3, MakeOption(DevicePath().AppendFilePath(u"\\hidden.efi"), LOAD_OPTION_HIDDEN));
  EnterSetup();
  std::vector<Buffer> listed;
  for (VariableIndex index = 0; index < VariableCount(); ++index) listed.push_back(ReadVariableByIndex(index));
  const auto stored = machine.firmware.StoredVariables();
  const auto expect_intact = [&] {
    for (const auto& variable : stored) EXPECT_THAT(machine.firmware.StoredVariables(), testing::Contains(variable));
    for (VariableIndex index = 0; index < listed.size(); ++index) {
      if (!listed[index].empty()) EXPECT_EQ(ReadVariableByIndex(index), listed[index]) << index;
    }
  };

  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  expect_intact();
  LoadDefaultValues(gOptimalDefaults);
  EXPECT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  LoadUserDefaults();
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  expect_intact();
}

TEST_F(OrderSaving, AFormRequestTakesTheOrderWhole) {
  EnterSetup();
  const PageId page = QuestionOn(var::kBootOrder).page_id;
  Choose(0, 3);
  Choose(0, gBootOptionList.disabled_number);
  EXPECT_EQ(FormSubmit(page), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (Numbers{2, 1, 3}));
  EXPECT_EQ(StoredAttributes(3), 0u);

  const Buffer submitted = GetCachedVariable(var::kBootOrder);
  Choose(0, 1);
  FormDiscard(page);
  EXPECT_EQ(GetCachedVariable(var::kBootOrder), submitted);
}

TEST_F(OrderSaving, AnOldDefaultOrderNeitherDropsNorDisablesNewerOptions) {
  StoreBootOption(4, MakeOption(DevicePath().AppendFilePath(u"\\hidden.efi"), LOAD_OPTION_HIDDEN));
  WriteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid, kStoredRuntime, ElementBytes(Numbers{3, 9, 3, 1}));
  EnterSetup();
  LoadDefaultValues(gOptimalDefaults);
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (Numbers{3, 1, 2, 4}));
  EXPECT_EQ(StoredAttributes(2), LOAD_OPTION_ACTIVE);
}

TEST_F(OrderSaving, DefaultDriverAndLegacyOrdersReplaceShorterWorkingCopies) {
  sim::LegacyBios bios(machine.firmware);
  bios.AddDevice(BBS_TYPE_HARDDRIVE, "Disk 0");
  bios.AddDevice(BBS_TYPE_HARDDRIVE, "Disk 1");
  StoreBootOption(1, MakeLegacyOption(BBS_TYPE_HARDDRIVE));
  StoreLegacyOrder(LegacyOrderBytes({{BBS_TYPE_HARDDRIVE, {1, 0}}}));
  const Buffer legacy_default = LegacyOrderBytes({{BBS_TYPE_HARDDRIVE, {0, 1}}});
  WriteVariable(kDefaultLegacyOrderName, kDefaultLegacyOrderGuid, kStoredRuntime, legacy_default);
  for (const auto* name : {u"Driver0001", u"Driver0002"}) {
    StoreGlobal(name, *ReadVariable(u"Boot0002", kGlobalVariableGuid));
  }
  StoreOrder({1, 2}, u"DriverOrder");
  WriteVariable(kDefaultDriverOrderName, kDefaultDriverOrderGuid, kStoredRuntime, ElementBytes(Numbers{2, 1}));
  EnterSetup();
  QuestionOn(var::kBootOrder).variable = var::kDriverOrder;  // The board has no question on the driver order.
  for (const VariableIndex index : {var::kLegacyOrder, var::kDriverOrder}) gVariableCache.Assign(index, Buffer{0});

  LoadDefaultValues(gOptimalDefaults);
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(u"DriverOrder"), (Numbers{2, 1}));
  EXPECT_EQ(StoredLegacyOrder(), legacy_default);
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

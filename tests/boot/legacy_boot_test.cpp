#include <gmock/gmock.h>

#include "boot/launch/launcher.h"
#include "boot/options/legacy_devices.h"
#include "boot/options/legacy_groups.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/legacy_bios.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

constexpr UINT16 kDisks = 1;
constexpr UINT16 kDiscs = 2;
constexpr UINT16 kOff = 0xFFFF;
constexpr UINT16 kBarred = BBS_DO_NOT_BOOT_FROM;
constexpr UINT16 kUnranked = BBS_UNPRIORITIZED_ENTRY;

// Three hard disks, of which the user disabled the first, and two optical drives, which come first in the boot order.
class LegacyBootTest : public testing::Test {
 protected:
  LegacyBootTest() {
    for (const char* name : {"Disk 0", "Disk 1", "Disk 2"}) bios.AddDevice(BBS_TYPE_HARDDRIVE, name);
    for (const char* name : {"Disc 3", "Disc 4"}) bios.AddDevice(BBS_TYPE_CDROM, name);
    StoreBootOption(kDisks, MakeLegacyOption(BBS_TYPE_HARDDRIVE));
    StoreBootOption(kDiscs, MakeLegacyOption(BBS_TYPE_CDROM));
    StoreOrder({kDiscs, kDisks});
    StoreLegacyOrder(Order({4, 3}, {2, 1, 0xFF00}));
    machine.PowerOn();
  }

  static Buffer Order(const Numbers& discs, const Numbers& disks) {
    return LegacyOrderBytes({{BBS_TYPE_CDROM, discs}, {BBS_TYPE_HARDDRIVE, disks}});
  }

  SimBoard machine;
  sim::LegacyBios bios{machine.firmware};
};

TEST_F(LegacyBootTest, PrioritiesFollowWhatIsBooted) {
  BuildBootOptionLists();
  EXPECT_EQ(BootOptionByNumber(kDiscs, StoredOrder()), bios.boot_result);
  BootOptionByNumber(kDisks);
  BootOverrideItem(1);  // The second of the disks.
  EXPECT_EQ(BootOverrideItem(CountBootOverrideItems()), EFI_OUT_OF_RESOURCES);

  // After each, the legacy BIOS is given a further attempt for every other device of the group.
  bios.boots.erase(std::unique(bios.boots.begin(), bios.boots.end()), bios.boots.end());
  using testing::FieldsAre;
  EXPECT_THAT(bios.boots,
              testing::ElementsAre(FieldsAre(BBS_TYPE_CDROM, Numbers{kBarred, 3, 2, 1, 0}),
                                   FieldsAre(BBS_TYPE_HARDDRIVE, Numbers{kBarred, 1, 0, kUnranked, kUnranked}),
                                   FieldsAre(BBS_TYPE_HARDDRIVE, Numbers{kBarred, 0, 3, 2, 1})));
}

TEST_F(LegacyBootTest, GroupsFollowTheBootOrderAndOptionsWithoutOneLeaveIt) {
  StoreBootOption(3, MakeLegacyOption(BBS_TYPE_FLOPPY));
  StoreOrder({kDisks, 3, kDiscs});
  BuildBootOptionLists();
  EXPECT_EQ(StoredOrder(), (Numbers{kDisks, kDiscs}));
  EXPECT_EQ(StoredLegacyOrder(), LegacyOrderBytes({{BBS_TYPE_HARDDRIVE, {2, 1, 0xFF00}}, {BBS_TYPE_CDROM, {4, 3}}}));
  EXPECT_EQ(ReadVariableAs<UINT16>(kLegacyGroupCountName, kLegacyDevOrderGuid), 2);
  EXPECT_EQ(ReadVariableAs<UINT16>(kBootItemCountName, kBootItemCountGuid), 5);
}

TEST_F(LegacyBootTest, SecondPathChoosesAmongGroupsOfOneType) {
  sim::Disk internal;
  sim::Disk external({.bus = sim::Bus::Usb});
  bios.devices[3].DeviceHandle = internal.DriveHandle();
  bios.devices[4].DeviceHandle = external.DriveHandle();
  LoadOption option = MakeLegacyOption(BBS_TYPE_CDROM);
  option.file_path = ByteWriter().Append(option.file_path).Append(external.DrivePath().AsBytes()).Finish();
  StoreBootOption(kDiscs, option);
  StoreBootOption(3, MakeLegacyOption(BBS_TYPE_CDROM));
  StoreLegacyOrder(LegacyOrderBytes({{BBS_TYPE_CDROM, {3}}, {BBS_TYPE_CDROM, {4}}}));
  BuildBootOptionLists();
  EXPECT_EQ(StoredLegacyOrder(), LegacyOrderBytes({{BBS_TYPE_CDROM, {4}}, {BBS_TYPE_CDROM, {3}}}));
}

TEST_F(LegacyBootTest, OnlyTheDeviceThatWasDisabledStaysSo) {
  sim::Disk disabled;
  sim::Disk newcomer({.port = 1});
  bios.devices[0].DeviceHandle = disabled.DriveHandle();
  bios.devices[1].DeviceHandle = newcomer.DriveHandle();
  WriteVariable(kDisabledDevicesName, kBootManagerGuid, kStoredBootTime, disabled.DrivePath().AsBytes());
  StoreLegacyOrder(Order({4, 3}, {0xFF00, 0xFF01, 2}));
  BuildBootOptionLists();
  EXPECT_EQ(StoredLegacyOrder(), Order({4, 3}, {1, 2, 0xFF00}));
}

TEST_F(LegacyBootTest, IndexesBeyondTheTableAreIgnored) {
  StoreLegacyOrder(Order({5, 3}, {0xFFF0, 1}));
  BuildBootOptionLists();
  StoreLegacyOrder(Order({3}, {200}));
  BootOptionByNumber(kDiscs, StoredOrder());
  EXPECT_EQ(bios.boots.at(0).priorities, (Numbers{kUnranked, kBarred, kUnranked, 0, kUnranked}));
}

TEST_F(LegacyBootTest, OrderWhoseLastGroupOverrunsIsLeftAsItIs) {
  Buffer cut = StoredLegacyOrder();
  cut.resize(cut.size() - 2);
  StoreLegacyOrder(cut);
  BuildBootOptionLists();
  EXPECT_EQ(StoredLegacyOrder(), cut);
  EXPECT_EQ(StoredOrder(), (Numbers{kDiscs, kDisks}));
}

TEST_F(LegacyBootTest, PriorityQuestionsRearrangeTheCurrentGroupAndRenameItsOption) {
  BuildBootOptionLists();
  BuildVariableCache();
  gCurrentBbsGroup = kDisks;
  const size_t first_slot = FindBootOption(kDisks)->legacy_group_offset + LEGACY_DEV_ORDER_GROUP::kHeaderSize;
  const struct {
    size_t slot;
    UINT16 choice;
    Numbers expected;
    const char16_t* name;
  } steps[] = {
      {0, 1, {1, 2, kOff}, u"Disk 1"},       {2, 1, {2, 1, kOff}, u"Disk 2"},
      {0, kOff, {1, kOff, kOff}, u"Disk 1"}, {0, kOff, {kOff, kOff, kOff}, u"Disabled in BBS Order"},
      {2, 0, {0, kOff, kOff}, u"Disk 0"},
  };
  for (const auto& step : steps) {
    ASSERT_EQ(SetVariableValue(var::kLegacyOrder, first_slot + step.slot * 2, BytesOf(step.choice)), EFI_SUCCESS);
    EXPECT_EQ(GetCachedVariable(var::kLegacyOrder), Order({4, 3}, step.expected));
    EXPECT_EQ(GetBootOptionName(*FindBootOption(kDisks)), step.name);
  }
  for (const size_t outside : {first_slot - 2, first_slot + 3 * 2}) {
    EXPECT_NE(SetVariableValue(var::kLegacyOrder, outside, BytesOf(kOff)), EFI_SUCCESS);
  }
}

TEST_F(LegacyBootTest, OrderThatASavePaddedKeepsItsDevices) {
  const Buffer order = Order({4, 3}, {2, 1, 0xFF00});
  Buffer padded = order;
  padded.resize(order.size() + 8);
  StoreLegacyOrder(padded);
  BuildBootOptionLists();
  EXPECT_EQ(CountBootOverrideItems(), 5);
  EXPECT_EQ(StoredLegacyOrder(), order);
}

TEST_F(LegacyBootTest, DefaultOrderIsAlignedToTheBootOrder) {
  BuildBootOptionLists();
  VARIABLE_CACHE_ENTRY aligned;
  AlignLegacyOrderToBootOrder(aligned, LegacyOrderBytes({{BBS_TYPE_HARDDRIVE, {0, 1, 2}}, {BBS_TYPE_CDROM, {3, 4}}}));
  EXPECT_EQ(ToBuffer(aligned.Value()), Order({3, 4}, {0, 1, 2}));
}

TEST_F(LegacyBootTest, DevicesAreNamedByTheirTextOrElseByConnectionAndKind) {
  const auto name_of = [this](UINT16 type, std::string_view text, EFI_HANDLE handle) {
    bios.AddDevice(type, text, handle);
    return GetLegacyDeviceName(*GetBbsInfo(), bios.devices.size() - 1);
  };
  sim::Disk stick({.bus = sim::Bus::Usb, .port = 3});
  EXPECT_EQ(name_of(BBS_TYPE_HARDDRIVE, "", stick.DriveHandle()), u"USB 3 HDD  (65MB)  ");

  DevicePath ide = DevicePath().AppendNode(ATAPI_DEVICE_PATH{{}, 1, 0, 0});
  EFI_HANDLE drive = nullptr;
  InstallProtocol(drive, ide.Get());
  bios.channels.resize(4);
  bios.channels[3].IdentifyDrive[0][76] = 0x0004;  // The table's entry 7 is serial.
  EXPECT_EQ(name_of(BBS_TYPE_CDROM, "", drive), u"Secondary Master CD/DVD ROM");
  EXPECT_EQ(name_of(BBS_TYPE_CDROM, "", drive), u"SATA 2 CD/DVD ROM");

  EXPECT_EQ(name_of(BBS_TYPE_PCMCIA, "", nullptr), u"Unknown Unknown");
  EXPECT_EQ(name_of(BBS_TYPE_BEV, std::string(60, 'x'), nullptr), std::u16string(50, u'x'));
}

}  // namespace

#include "boot/options/option_list.h"

#include <gmock/gmock.h>

#include "boot/options/hot_key_options.h"
#include "boot/options/option_deletion.h"
#include "boot/post_services.h"
#include "engine/variables/cache.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

constexpr UINT32 kInactive = 0;
constexpr UINT32 kActive = LOAD_OPTION_ACTIVE;
constexpr UINT32 kHidden = LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN;
constexpr UINT16 kOff = 0xFFFF;

class OptionListTest : public testing::Test {
 protected:
  OptionListTest() { machine.PowerOn(); }

  // Gives the options 1, 2, 3... these attributes.
  static void StoreOptions(const LoadOptionList& list, std::initializer_list<UINT32> attributes) {
    UINT16 number = 0;
    for (const UINT32 value : attributes) {
      LoadOption option = MakeOption();
      option.attributes = value;
      StoreGlobal(OptionVariableName(list.prefix, ++number), SerializeLoadOption(option));
    }
  }

  // As POST and then the start of setup do.
  static void BuildForSetup() {
    BuildBootOptionLists();
    BuildVariableCache();
  }

  static Numbers Cached(VariableIndex index) { return ReadArray<UINT16>(GetCachedVariable(index)); }

  SimBoard machine;
};

TEST_F(OptionListTest, OrdersListEveryOptionOnceWithInactiveAndHiddenOnesBehind) {
  const struct {
    UINT32 first_option;
    Numbers stored, expected, cached;
  } cases[] = {
      {kActive, {}, {1, 2, 3}, {1, 2, kOff}},
      {kActive, {3, 1}, {1, 2, 3}, {1, 2, kOff}},
      {kHidden, {3, 1}, {2, 3, 1}, {2, kOff, 1}},
      {kActive, {2, 9, 2, 1}, {2, 1, 3}, {2, 1, kOff}},
  };
  for (const LoadOptionList* list : {&gBootOptionList, &gDriverOptionList}) {
    for (const auto& test : cases) {
      StoreOptions(*list, {test.first_option, kActive, kInactive});
      StoreOrder(test.stored, list->order_name);
      BuildForSetup();
      EXPECT_EQ(StoredOrder(list->order_name), test.expected);
      EXPECT_EQ(Cached(list->order_index), test.cached);
    }
  }
  EXPECT_EQ(ReadVariableAs<UINT16>(kBootOptionCountName, kBootManagerGuid), 3);
  EXPECT_EQ(ReadVariableAs<UINT16>(kBootItemCountName, kBootItemCountGuid), 3);
  EXPECT_EQ(ReadVariableAs<UINT16>(kDriverOptionCountName, kDriverManagerGuid), 3);
}

TEST_F(OptionListTest, DisabledIsANumberThatNoOptionHas) {
  StoreBootOption(0xFFFE, MakeOption());
  StoreBootOption(0xFFFF, MakeOption());
  BuildBootOptionLists();
  EXPECT_EQ(gBootOptionList.disabled_number, 0xFFFD);
}

TEST_F(OptionListTest, MalformedOptionsAreSkippedAndLeftAsTheyAre) {
  const Buffer sound = SerializeLoadOption(MakeOption());
  Buffer endless_node = sound;
  endless_node[endless_node.size() - 2] = 0;
  const Buffer damaged[] = {{1, 0, 0}, {1, 0, 0, 0, 4, 0, 'A', 0}, {sound.begin(), sound.end() - 1}, endless_node};
  for (const Buffer& value : damaged) {
    StoreGlobal(u"Boot0001", value);
    StoreOrder({1});
    BuildBootOptionLists();
    EXPECT_EQ(ReadVariable(u"Boot0001", kGlobalVariableGuid), value);
    EXPECT_EQ(ReadVariable(u"BootOrder", kGlobalVariableGuid), std::nullopt);
    EXPECT_EQ(ReadVariableAs<UINT16>(kBootOptionCountName, kBootManagerGuid), 0);
  }
}

TEST_F(OptionListTest, NoNamesakeListsAnOptionTwice) {
  const Buffer inactive = SerializeLoadOption(MakeOption(DevicePath(), kInactive));
  machine.firmware.PresetVariable({u"Boot000A", kBootManagerGuid, kStoredRuntime, inactive});
  machine.firmware.PresetVariable({u"Boot000a", kGlobalVariableGuid, kStoredRuntime, inactive});
  machine.firmware.PresetVariable({u"Boot000b", kGlobalVariableGuid, kStoredRuntime, inactive});
  StoreBootOption(0xA, MakeOption());
  BuildForSetup();
  EXPECT_EQ(Cached(var::kBootOrder), (Numbers{0xA, kOff}));
}

TEST_F(OptionListTest, DescriptionTellsTheSizeOfTheWholeDisk) {
  sim::Disk disk;  // Its partition has 64 MB.
  LoadOption option = MakeOption(disk.PathTo(u"\\a.efi"));
  option.description = u"Disk  ";
  StoreBootOption(1, option);
  StoreBootOption(2, MakeOption(disk.ShortPathTo(u"\\a.efi")));
  BuildBootOptionLists();
  EXPECT_EQ(GetBootOptionName(*FindBootOption(1)), u"Disk (65MB) ");
  EXPECT_EQ(GetBootOptionName(*FindBootOption(2)), u"System");
}

TEST_F(OptionListTest, OnlyWholeHotKeysOfUnchangedOptionsCount) {
  constexpr UINT32 kControlAndAlt = 0x600;
  const LoadOption option = MakeOption();
  StoreBootOption(7, option);
  Buffer short_of_a_key = MakeKeyOption(7, option, SCAN_F3);
  short_of_a_key.pop_back();
  StoreGlobal(u"Key0000", short_of_a_key);
  StoreGlobal(u"Key0001", MakeKeyOption(7, MakeOption(DevicePath()), SCAN_F4));
  StoreGlobal(u"Key0002", MakeKeyOption(8, option, SCAN_F5));
  StoreGlobal(u"Key0003", MakeKeyOption(7, option, SCAN_F6, kControlAndAlt));
  BuildBootOptionLists();
  EXPECT_THAT(gBootHotKeyList, testing::ElementsAre(testing::FieldsAre(SCAN_F6, 0, 0x8000003C, 7, testing::_)));
  EXPECT_EQ(ReadVariableAs<UINT32>(u"BootOptionSupport", kGlobalVariableGuid).value_or(0) & 1, 1u);
}

TEST_F(OptionListTest, ChoicesInTheOrderQuestionsRearrangeTheOtherSlots) {
  const struct {
    UINT32 slot;
    UINT16 choice;
    Numbers expected;
  } steps[] = {{0, 3, {3, 2, 1, 4}}, {0, kOff, {2, 1, kOff, 4}}, {2, 2, {1, 2, kOff, 4}}, {2, 3, {1, 2, 3, 4}}};
  for (const LoadOptionList* list : {&gBootOptionList, &gDriverOptionList}) {
    StoreOptions(*list, {kActive, kActive, kActive, kHidden});
    BuildBootOptionLists();
    for (const auto& step : steps) {
      ASSERT_EQ(SetVariableValue(list->order_index, step.slot * 2, BytesOf(step.choice)), EFI_SUCCESS);
      EXPECT_EQ(Cached(list->order_index), step.expected);
    }
    EXPECT_NE(SetVariableValue(list->order_index, 4 * 2, BytesOf(kOff)), EFI_SUCCESS);
  }
}

TEST_F(OptionListTest, DeletedOptionsStayStoredUntilTheSaveAndThenDoNotComeBack) {
  static std::vector<std::u16string> messages;
  gPostServices.ShowPostMessageBox = [](const CHAR16*, const CHAR16* message, UINT8, UINT8*) EFIAPI {
    messages.push_back(message);
    return EFI_SUCCESS;
  };
  StoreOptions(gBootOptionList, {kActive, kInactive, kHidden});
  StoreOptions(gDriverOptionList, {kActive});
  StoreBootOption(4, MakeLegacyOption(BBS_TYPE_HARDDRIVE));
  BuildForSetup();

  for (const UINT16 number : {4, 9, 2}) DeleteBootOption(number);
  DeleteDriverOption(1);
  EXPECT_THAT(messages, testing::ElementsAre(u"Boot Option Deleted Successfully", u"Driver Deleted Successfully"));
  EXPECT_EQ(Cached(var::kBootOrder), (Numbers{1, 4, 3}));
  EXPECT_EQ(GetVariableValueAs<UINT16>(var::kBootOptionCount), 3);
  EXPECT_TRUE(ReadVariable(u"Boot0002", kGlobalVariableGuid));

  RemoveDeletedOptionVariables(gBootOptionList);
  RemoveDeletedOptionVariables(gDriverOptionList);
  BuildBootOptionLists();
  EXPECT_EQ(StoredOrder(), (Numbers{1, 4, 3}));
  EXPECT_TRUE(gDriverOptionList.options.empty());
}

}  // namespace

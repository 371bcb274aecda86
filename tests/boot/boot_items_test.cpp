#include "boot/options/boot_items.h"

#include <gmock/gmock.h>

#include "boot/options/legacy_groups.h"
#include "boot/options/order_questions.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/opcodes.h"
#include "engine/forms/question_options.h"
#include "engine/hooks.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "platform/variables/last_boot.h"
#include "tests/boot/order_questions.forms.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/legacy_bios.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

using testing::ElementsAre;
using Choices = std::vector<std::pair<std::u16string, UINT64>>;

constexpr UINT16 kDisabled = 0xFFFF;

// Items 0 to 3 are A, B (inactive), C and H (hidden); 4 to 6 are legacy disks, the last of them disabled.
class BootItems : public testing::Test {
 protected:
  BootItems() {
    const std::pair<std::u16string, UINT32> programs[] = {
        {u"A", LOAD_OPTION_ACTIVE}, {u"B", 0}, {u"C", LOAD_OPTION_ACTIVE}, {u"H", LOAD_OPTION_HIDDEN}};
    UINT16 number = 0;
    for (const auto& [name, attributes] : programs) {
      const std::u16string file = u"\\" + name;
      disk.Files().AddFile(file, machine.firmware.MakeApplication(Narrow(name), [](auto...) { return EFI_ABORTED; }));
      LoadOption option = MakeOption(disk.ShortPathTo(file), attributes);
      option.description = name;
      StoreBootOption(++number, option);
    }
    for (const char* name : {"Disk 0", "Disk 1", "Disk 2"}) bios.AddDevice(BBS_TYPE_HARDDRIVE, name);
    StoreBootOption(5, MakeLegacyOption(BBS_TYPE_HARDDRIVE));
    StoreLegacyOrder(LegacyOrderBytes({{BBS_TYPE_HARDDRIVE, {2, 1, 0xFF00}}}));
    StoreOrder({1, 3, 5, 2, 4});
    machine.PowerOn();
    BuildBootOptionLists();
    BuildBootNowList();
  }

  static std::string Disabled(JudgeBy judge) {
    std::string marks;
    for (size_t item = 0; item < gBootNowItemCount; ++item) marks += IsBootItemDisabled(item, judge) ? 'x' : '.';
    return marks;
  }

  CONTROL_INFO Question() const {
    const Bytes ifr = order_questions_forms::kFormPackage;
    const auto opcode = OpcodesFrom(ifr, sizeof(EFI_HII_PACKAGE_HEADER)).Find(IfrOp::OneOf);
    return {.hii_handle = package,
            .type = CONTROL_TYPE_ONE_OF,
            .variable = var::kBootOrder,
            .help_id = GetIfrHelpId(opcode->bytes),
            .ifr = std::make_shared<Buffer>(ToBuffer(ifr)),
            .opcode_offset = static_cast<UINT32>(opcode->offset)};
  }

  static Choices ChoicesOf(const CONTROL_INFO& control) {
    const IfrOptionList list = GetIfrOptionList(control);
    Choices choices;
    for (const auto& [text, value] : list.options)
      choices.emplace_back(GetHiiString(list.package, text).value(), value);
    return choices;
  }

  SimBoard machine;
  sim::Disk disk;
  sim::LegacyBios bios{machine.firmware};
  EFI_HII_HANDLE package = machine.hii.Add(order_questions_forms::kPackageList);
};

TEST_F(BootItems, AreNamedAndJudgedByWhatIsStoredOrByWhatIsEdited) {
  EXPECT_TRUE(GetBootOrderItemName(1).value().starts_with(u"B"));
  EXPECT_EQ(GetBootOrderItemName(3), std::nullopt);
  EXPECT_EQ(GetBootOrderItemName(5), u"Disk 1");
  EXPECT_EQ(GetBootOrderItemName(7), std::nullopt);
  EXPECT_EQ(Disabled(JudgeBy::StoredOption), ".x.x..x");
  EXPECT_EQ(Disabled(JudgeBy::EditedOrder), ".x....x");

  gVariableCache.Assign(var::kBootOrder, BytesOf(UINT16{2}));  // Shorter than the list.
  EXPECT_EQ(Disabled(JudgeBy::EditedOrder), "x.xxxxx");
}

TEST_F(BootItems, TheChosenOneBootsFirstAndThenTheEnabledOthers) {
  gBootNowSelection = 2;
  BootFromPopupHook();
  EXPECT_THAT(machine.firmware.ImageStarts(),
              ElementsAre(testing::FieldsAre("C", testing::_), testing::FieldsAre("A", testing::_)));
  // Two legacy items, and after each a further attempt for the group's other two devices.
  EXPECT_EQ(bios.boots.size(), 6u);
  EXPECT_EQ(ReadVariableAs<UINT32>(u"BbsPopupCalled", kLastBootGuid), 0x55AA55AAu);
}

TEST_F(BootItems, OrderQuestionsOfferTheOptionsAndDisabled) {
  for (auto& option : gBootOptionList.options) option.description.resize(1);
  CONTROL_INFO boot = Question(), again = Question();
  BuildBootOrderOptions(boot, 0);
  EXPECT_EQ(ChoicesOf(boot), (Choices{{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"Disk 2", 5}, {u"Disabled", kDisabled}}));
  BuildBootOrderOptions(again, 1);
  EXPECT_EQ(GetIfrOptionList(again).options[0], GetIfrOptionList(boot).options[0]);

  CONTROL_INFO legacy = Question();
  SelectBbsGroupOption(0);
  SelectBbsGroupOption(1);
  BuildBbsOrderOptions(legacy, 0);
  EXPECT_EQ(ChoicesOf(legacy), (Choices{{u"Disk 2", 2}, {u"Disk 1", 1}, {u"Disk 0", 0}, {u"Disabled", kDisabled}}));
  EXPECT_EQ(GetIfrVarOffset(legacy), 8);
}

TEST_F(BootItems, TheLanguageQuestionOffersEachLanguageByItsOwnName) {
  CONTROL_INFO control = Question();
  BuildLanguageOptions(control);
  const Choices choices = ChoicesOf(control);
  ASSERT_EQ(choices.size(), 9u);
  EXPECT_EQ(choices[4], Choices::value_type(u"日本語", 4));
  EXPECT_EQ(GetHiiString(control.hii_handle, GetIfrPromptId(control.Opcode())), u"Second choice");
  EXPECT_EQ(GetHiiString(control.hii_handle, control.help_id), u"Its help");

  // A name that was written over in the package is written back when the options are built again.
  SetStringAllLanguages(gEngineHiiHandle, gLanguageList[4].name_id, u"Other");
  CONTROL_INFO again = Question();
  BuildLanguageOptions(again);
  EXPECT_EQ(ChoicesOf(again), choices);
}

}  // namespace

// The board's own forms, as the engine sees them.
#include <gmock/gmock.h>

#include <set>

#include "board/settings/factory_settings.h"
#include "board/setup_forms/setup.forms.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/question_options.h"
#include "engine/text/hii_strings.h"
#include "engine/values/callbacks.h"
#include "engine/values/save.h"
#include "engine/values/special_controls.h"
#include "engine/variables/defaults.h"
#include "platform/variables.h"
#include "platform/variables/board_forms.h"
#include "tests/board/other_driver.forms.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

using namespace board::forms;
using testing::ElementsAre;

constexpr UINT16 kEachItem = 0xFFFF;

class SetupForms : public testing::Test {
 protected:
  void SetUp() override {
    LoadOption option = MakeOption();
    option.description = u"Second";
    StoreBootOption(2, option);
    machine.hii.Add(other_driver_forms::kPackageList);
    machine.PowerOn();
    machine.Post().ShowPostMessageBox = [](const CHAR16*, const CHAR16*, UINT8, UINT8*) EFIAPI { return EFI_SUCCESS; };
    ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);
  }

  // The question or, with `later`, a record that follows it.
  static const CONTROL_INFO& Control(EFI_QUESTION_ID id, size_t later = 0) {
    for (const PAGE_INFO& page : gSetupData.pages) {
      const auto found = std::ranges::find_if(page.controls, [=](const ControlPtr& it) { return it->IsQuestion(id); });
      if (page.id != kTopPage && found != page.controls.end()) return *found[later];
    }
    throw std::logic_error("no such question");
  }

  static void Set(EFI_QUESTION_ID id, Bytes value) {
    SetVariableValue(Control(id).variable, GetIfrVarOffset(Control(id)), value);
  }

  SimBoard machine;
};

TEST_F(SetupForms, TheBuildTimePagesAreUsedAndEachCanBeReachedFromTheRoot) {
  EXPECT_EQ(Control(question::kAssetPage).AccessClass(), kAccessClassHidden);
  EXPECT_EQ(Control(question::kSystemTime).RefreshInterval(), 10);

  const PAGE_INFO& root = *GetPageInfo(1);
  std::vector<EFI_FORM_ID> tabs;
  for (const ControlPtr& link : root.controls) tabs.push_back(GetPageInfo(link->destination)->form_id);
  EXPECT_THAT(tabs, testing::ElementsAreArray(board_form::kTabs));

  std::vector<PageId> reached = {root.id};
  for (size_t next = 0; next < reached.size(); ++next) {
    for (const ControlPtr& link : GetPageInfo(reached[next])->controls) {
      if (link->type == CONTROL_TYPE_SUBMENU && !std::ranges::count(reached, link->destination))
        reached.push_back(link->destination);
    }
  }
  EXPECT_EQ(reached.size(), BuildTimeSetupData().pages.size() - 1);
}

TEST_F(SetupForms, EveryQuestionStartsOnOneOfItsChoicesAndEveryKindOfListHasATemplate) {
  std::set<SpecialKind> templates;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    SPECIAL_VARIABLE* special = nullptr;
    if (GetSpecialConditionValue(control, &special) == kEachItem) {
      templates.insert(special->kind);
    } else if (control.type == CONTROL_TYPE_ONE_OF) {
      UINT64 value = 0;
      GetVariableValue(control.variable, GetIfrVarOffset(control),
                       MutableBytesOf(value).first(GetIfrStorageWidth(control.Opcode())));
      EXPECT_THAT(GetIfrOptionList(control).options, testing::Contains(testing::Field(&IfrOption::value, value)))
          << "question " << control.question_id;
    }
  });
  using enum SpecialKind;
  EXPECT_THAT(templates, ElementsAre(BootItems, Notify, Languages, BbsGroups, Drives, DriverFormsets, DriverHealth,
                                     ControllerHealth));
}

TEST_F(SetupForms, TheDriverCountsOtherFormsetsAndNamesTheOptionsToDelete) {
  const CONTROL_INFO& count = Control(question::kDriverFormsetCount);
  NotifyQuestionChanged(count.hii_handle, kExpandingTemplateQuestion, 0);
  EXPECT_EQ(GetVariableValueAs<UINT16>(count.variable), 1);

  const auto [package, options, callback] = GetIfrOptionList(Control(question::kOptionToDelete));
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[1].value, 2u);
  EXPECT_EQ(GetHiiString(package, options[1].text_id, "ko-KR"), u"Second");
}

TEST_F(SetupForms, AnAssetTagIsCheckedAndPublished) {
  const CONTROL_INFO& validation = Control(question::kAssetTag, 1);
  Set(question::kPublishAssetTag, Buffer{1});
  EXPECT_EQ(SaveAllValues(), EFI_ABORTED);

  Set(question::kAssetTag, BytesOf(u" A7"));
  EXPECT_EQ(CheckControlCondition(validation), COND_INCONSISTENT);
  Set(question::kAssetTag, BytesOf(u"A7"));
  EXPECT_EQ(CheckControlCondition(validation), COND_NONE);
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_EQ(ReadVariable(board::kPublishedAssetTagName, board::kBoardVariableGuid), (Buffer{'A', 0, '7', 0}));
}

TEST_F(SetupForms, TheAssetPageIsSavedOnItsOwn) {
  gCurrentPageId = Control(question::kAssetTag).page_id;
  Set(question::kFastBoot, Buffer{1});
  Set(question::kAssetTag, BytesOf(u"Lab 7"));
  CallControlCallback(Control(question::kStoreAssetTag), question::kStoreAssetTag, CALLBACK_ACTION_CHANGE);

  const board::BOARD_VARIABLE stored = board::ReadBoardVariable();
  EXPECT_EQ(std::u16string(stored.asset_tag), u"Lab 7");
  EXPECT_THAT(stored.drive_order, testing::ElementsAreArray(board::kStandardSettings.board.drive_order));
  EXPECT_FALSE(ReadVariableAs<SETUP_VARIABLE>(kSetupVariableName, kSetupVariableGuid)->fast_boot);
}

TEST_F(SetupForms, ConditionsFollowTheSettings) {
  EXPECT_EQ(CheckControlCondition(Control(question::kFastBootLevel)), COND_SUPPRESS);
  EXPECT_EQ(CheckControlCondition(Control(question::kSetupPrompt)), COND_NONE);
  Set(question::kFastBoot, Buffer{1});
  Set(question::kLogoMode, BytesOf(LogoMode::Text));
  EXPECT_EQ(CheckControlCondition(Control(question::kFastBootLevel)), COND_NONE);
  EXPECT_EQ(CheckControlCondition(Control(question::kSetupPrompt)), COND_GRAYOUT);

  // An exit action's condition only carries its number.
  EXPECT_EQ(GetSpecialConditionValue(Control(question::kFlashUtility)), 0x27);
  EXPECT_EQ(CheckControlCondition(Control(question::kFlashUtility)), COND_NONE);
}

TEST_F(SetupForms, TheDefaultsAreTheFactorySettings) {
  for (const auto id : {question::kFastBoot, question::kSetupMode, question::kLogoMode, question::kTuningMode,
                        question::kPostDelay, question::kAssetTag, question::kDriveOrder}) {
    Set(id, Buffer{3});
  }
  LoadDefaultValues(gOptimalDefaults);
  const board::SettingsSet& factory = board::kStandardSettings;
  EXPECT_EQ(GetCachedVariable(var::kSetup), ToBuffer(BytesOf(factory.setup)));
  EXPECT_EQ(GetCachedVariable(var::kEngineSettings), ToBuffer(BytesOf(factory.engine)));
  EXPECT_EQ(GetCachedVariable(Control(question::kAssetTag).variable), ToBuffer(BytesOf(factory.board)));
  EXPECT_EQ(GetVariableValueAs<UINT16>(var::kTimeout), 10);
}

}  // namespace

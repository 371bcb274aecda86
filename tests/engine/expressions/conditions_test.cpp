#include "engine/expressions/conditions.h"

#include <map>

#include "engine/forms/ifr_access.h"
#include "engine/forms/question_options.h"
#include "engine/post_status.h"
#include "tests/engine/expressions/forms_fixture.h"

namespace {

using namespace conditions_forms;
namespace offset = config_store::offset;

class Conditions : public ExpressionFixture {
 protected:
  void SetUp() override {
    ExpressionFixture::SetUp();
    store = Get(question::kLevel).variable;
    gVariableCache.Assign(store, Buffer(config_store::kSize));
  }

  CONTROL_INFO& Get(EFI_QUESTION_ID id) { return Question(conditions, id); }
  void Set(UINT16 at, const Buffer& value) { gVariableCache.Write(store, at, value); }
  UINT8 Byte(UINT16 at) { return gVariableCache.Value(store)[at]; }

  std::string Options(EFI_QUESTION_ID id) {
    const IfrOptionList list = GetIfrOptionList(Get(id));
    std::string texts;
    for (const auto& [text, value] : list.options)
      texts += Text(list.package, text) + "=" + std::to_string(value) + ";";
    return texts;
  }

  VariableIndex store = 0;
};

TEST_F(Conditions, NestedConditionsGiveTheVerdictThatEachTextNames) {
  const std::map<std::string, CONTROL_CONDITION> verdicts = {
      {"none", COND_NONE}, {"grayed", COND_GRAYOUT}, {"suppressed", COND_SUPPRESS}};
  int row = 0;
  for (const EFI_FORM_ID form : {form::kNesting, form::kEnclosed}) {
    for (const ControlPtr& control : Page(conditions, form).controls) {
      EXPECT_EQ(CheckControlCondition(*control), verdicts.at(Text(conditions, control->prompt_id))) << "row " << row;
      ++row;
    }
  }
  EXPECT_EQ(row, 13);
}

TEST_F(Conditions, AnAccessClassOverridesThemAndOnlyARestrictedUserFeelsIt) {
  Set(offset::kLevel, {7});
  ASSERT_EQ(CheckControlCondition(Get(question::kFlag)), COND_SUPPRESS);
  for (const EFI_QUESTION_ID id : {question::kFlag, question::kWide}) {
    for (const auto& [access_class, restricted] : {std::pair{1, COND_NONE}, {2, COND_GRAYOUT}, {3, COND_SUPPRESS}}) {
      CONTROL_INFO control = Get(id);
      control.flags |= access_class << 1;
      for (const AccessLevel level : {AccessLevel::None, AccessLevel::Restricted, AccessLevel::Full}) {
        gSystemAccessLevel = level;
        EXPECT_EQ(CheckControlCondition(control), level == AccessLevel::Restricted ? restricted : COND_NONE);
      }
    }
  }
}

TEST_F(Conditions, AValidationJudgesTheQuestionThatItFollows) {
  const auto& controls = Page(conditions, form::kQuestions).controls;
  ASSERT_EQ(controls[1]->type, CONTROL_TYPE_INCONSISTENT);
  EXPECT_EQ(CheckControlCondition(*controls[1]), COND_NONE);
  Set(offset::kLevel, {3});
  EXPECT_EQ(CheckControlCondition(*controls[1]), COND_INCONSISTENT);
  EXPECT_EQ(CheckControlCondition(*controls[0]), COND_NONE);
}

TEST_F(Conditions, ABlockedSubmitIsExplainedUnlessItsFormSetIsGone) {
  static std::u16string shown;
  machine.Post().ShowPostMessageBox = [](const CHAR16* title, const CHAR16* text, UINT8, UINT8*) EFIAPI {
    shown += std::u16string(title) + u": " + text;
    return EFI_SUCCESS;
  };
  EXPECT_FALSE(CheckNoSubmitIf());
  Set(offset::kName, ByteWriter().Utf16z(u"root").Finish());
  EXPECT_TRUE(CheckNoSubmitIf());
  Page(conditions, form::kQuestions).hii_handle = kRemovedPageHandle;
  EXPECT_FALSE(CheckNoSubmitIf());
  EXPECT_EQ(Narrow(shown), "Submit error: Name is taken");
}

TEST_F(Conditions, OnlySuppressedOptionsAreLeftOut) {
  EXPECT_EQ(Options(question::kChoice), "Not at 1=256;Nor beside 0x300=512;Always=768;");
  Set(offset::kChoice, {0x00, 0x03});
  EXPECT_EQ(Options(question::kChoice), "Not at 1=256;Always=768;");
  Set(offset::kLevel, {1});
  EXPECT_EQ(Options(question::kChoice), "Always=768;");
  EXPECT_EQ(Options(question::kFlag), "Disabled=0;Enabled=1;");

  EXPECT_EQ(GetIfrOptionList(Get(question::kChoice)).callback_question, question::kChoice);
  EXPECT_EQ(GetIfrOptionValueWidth(Get(question::kChoice)), 2u);
  EXPECT_EQ(GetIfrOptionValueWidth(Get(question::kWide)), std::nullopt);
}

TEST_F(Conditions, ReadAndWriteExpressionsRunBeforeTheCheck) {
  const auto check = [&](UINT8 level) {
    Set(offset::kLevel, {level});
    for (const ControlPtr& control : Page(conditions, form::kMapping).controls) CheckControlCondition(*control);
    return Buffer{Byte(offset::kShadow), Byte(offset::kMapped), Byte(offset::kDivided), Byte(offset::kShort)};
  };
  EXPECT_EQ(check(2), (Buffer{3, 20, 1, 5}));
  // The map has no pair for 0 and yields the last value that it compared; the division by 0 stores nothing.
  EXPECT_EQ(check(0), (Buffer{23, 2, 1, 5}));
}

TEST_F(Conditions, AccessorsReadEachKindOfOpcode) {
  const Bytes wide = Get(question::kWide).Opcode();
  const Bytes name = Get(question::kName).Opcode();
  const Bytes choice = Get(question::kChoice).Opcode();
  const auto limits = [](Bytes opcode) {
    return std::vector<UINT64>{GetIfrMinimum(opcode), GetIfrMaximum(opcode), GetIfrStep(opcode),
                               GetIfrStorageWidth(opcode)};
  };
  EXPECT_EQ(limits(wide), (std::vector<UINT64>{0x10000, 0x7FFFFFFF, 0x20000, 4}));
  Buffer cut_short = ToBuffer(wide);
  cut_short[1] = sizeof(EFI_IFR_NUMERIC) + 6;
  EXPECT_EQ(limits(cut_short), (std::vector<UINT64>{0x10000, 0, 0, 4}));
  EXPECT_EQ(limits(name), (std::vector<UINT64>{2, 6, 0, 12}));
  EXPECT_EQ(limits(choice), (std::vector<UINT64>{0, 0, 0, 2}));
  EXPECT_EQ(limits({}), (std::vector<UINT64>{0, 0, 0, 0}));

  EXPECT_EQ(Text(conditions, GetIfrPromptId(choice)), "Choice");
  EXPECT_EQ(Text(conditions, GetIfrHelpId(choice)), "Pick one");
  EXPECT_EQ(GetIfrPromptId(Page(conditions, form::kNesting).controls[0]->Opcode()), 0);
  EXPECT_EQ(GetIfrVarOffset(Get(question::kName)), offset::kName);
  EXPECT_EQ(GetIfrVarOffset(Get(question::kSecond)), 0);
  EXPECT_EQ(GetSuppressIfValue(Get(question::kFlag)), 11);
  EXPECT_EQ(GetSuppressIfValue(Get(question::kWide)), std::nullopt);
}

}  // namespace

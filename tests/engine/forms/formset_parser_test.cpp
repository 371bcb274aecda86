#include "engine/forms/formset_parser.h"

#include <gmock/gmock.h>

#include "engine/forms/form_package.h"
#include "engine/setup_data_blob.h"
#include "platform/print.h"
#include "tests/engine/forms/sample.forms.h"

namespace {

using testing::ElementsAre;
namespace question = sample_forms::question;

class FormsetParser : public testing::Test {
 protected:
  FormsetParser() { data.variables.resize(kMinimumVariableCount); }

  ParsedFormset Parse(Bytes package = sample_forms::kFormPackage) {
    const auto name = [](EFI_HII_HANDLE, EFI_STRING_ID id) { return Format(u"%050d", id).substr(48) + kLongTail; };
    return ParseFormset({kPlaceholderHandle, std::make_shared<const Buffer>(ToBuffer(package)), name}, data);
  }

  const CONTROL_INFO& Question(EFI_QUESTION_ID id) {
    for (const ControlPtr& control : data.pages.at(1).controls) {
      if (control->question_id == id && control->type != CONTROL_TYPE_RULE) return *control;
    }
    throw std::runtime_error("no such question");
  }
  const VARIABLE_INFO& VariableOf(EFI_QUESTION_ID id) { return data.variables.at(Question(id).variable); }

  static inline const std::u16string kLongTail = std::u16string(60, u'x');
  SETUP_DATA data{.pages = {PAGE_INFO{}}, .formsets = {FORMSET_RECORD{}}};
};

TEST_F(FormsetParser, PagesFormATreeEvenWhenFormsLinkInACircle) {
  EXPECT_THAT(Parse().pages, ElementsAre(1, 2, 3, 4, 5));
  std::vector<PageId> parents;
  for (const PAGE_INFO& page : data.pages) parents.push_back(page.parent_id);
  EXPECT_THAT(parents, ElementsAre(0, 0, 1, 2, 1, 4));
  EXPECT_EQ(data.pages[2].flags, PAGE_FLAG_MODAL);
  EXPECT_EQ(data.formsets.at(data.pages[1].formset_index), (FORMSET_RECORD{sample_forms::kFormsetGuid, 4, 2}));
  EXPECT_EQ(Question(question::kSecond).destination, 2);
  EXPECT_EQ(Question(question::kAway).destination, kTopPage);
}

TEST_F(FormsetParser, ControlsCarryTheirOutermostConditionAndAreFollowedByTheirValidations) {
  Parse();
  const auto& controls = data.pages[1].controls;
  std::vector<CONTROL_TYPE> types;
  for (size_t i = 0; i < 7; ++i) types.push_back(controls.at(i)->type);
  EXPECT_THAT(types, ElementsAre(CONTROL_TYPE_RULE, CONTROL_TYPE_SUBTITLE, CONTROL_TYPE_ONE_OF, CONTROL_TYPE_NUMERIC,
                                 CONTROL_TYPE_INCONSISTENT, CONTROL_TYPE_NO_SUBMIT, CONTROL_TYPE_ORDERED_LIST));
  EXPECT_EQ(OpcodeAt(controls[3]->Condition())->kind, IfrOp::GrayOutIf);
  EXPECT_EQ(OpcodeAt(controls[5]->Condition())->kind, IfrOp::NoSubmitIf);
  EXPECT_TRUE(controls[6]->Condition().empty());
  EXPECT_EQ(OpcodeAt(data.pages[5].controls.at(0)->Condition())->kind, IfrOp::SuppressIf);

  EXPECT_EQ(Question(question::kMode).flags, CONTROL_FLAG_USABLE | CONTROL_FLAG_RESET_REQUIRED);
  EXPECT_EQ(Question(question::kFlag).flags, CONTROL_FLAG_USABLE | CONTROL_FLAG_READ_ONLY);
  EXPECT_EQ(Question(question::kSpeed).flags, CONTROL_FLAG_USABLE);
  EXPECT_EQ(Question(question::kCount).key, Question(question::kMode).key + 3);
}

TEST_F(FormsetParser, Defaults) {
  Parse();
  const struct {
    EFI_QUESTION_ID id;
    Buffer standard, manufacturing;
  } cases[] = {{question::kMode, {1}, {2}},
               {question::kCount, {7, 0}, {9, 0}},
               {question::kOrder, {3, 0, 1, 0, 2, 0}, Buffer(6)},
               {question::kFlag, {}, {}}};
  for (const auto& [id, standard, manufacturing] : cases) {
    EXPECT_EQ(Question(id).standard_default, standard) << id;
    EXPECT_EQ(Question(id).manufacturing_default, manufacturing) << id;
  }
  EXPECT_EQ(Question(question::kCount).defaults.at(1), (DefaultValue{1, {8, 0}}));
  EXPECT_TRUE(Question(question::kDepth).flags & CONTROL_FLAG_DEFAULT_EXPRESSION);
}

TEST_F(FormsetParser, StoresOfOneGuidStayApartAndTheirNamesFit) {
  data.variables[var::kSetup] = {.guid = sample_forms::kFormsetGuid, .name = u"Setup", .size = 8};
  Parse();
  EXPECT_EQ(data.variables[var::kSetup].Name(), u"Setup");
  EXPECT_EQ(VariableOf(question::kFlag).Name(), u"Buffer");
  EXPECT_EQ(VariableOf(question::kFlag).flags, 0u);
  EXPECT_EQ(VariableOf(question::kMode).Name().size(), 39u);
  EXPECT_EQ(VariableOf(question::kSpeed).Name().size(), 39u);
  EXPECT_EQ(VariableOf(question::kSpeed).size, 4);
  EXPECT_EQ(VariableOf(question::kDepth).size, 1);

  const size_t count = data.variables.size();
  Parse();
  EXPECT_EQ(data.variables.size(), count);
}

TEST_F(FormsetParser, AFaultyPackageAddsNothing) {
  const Bytes whole = sample_forms::kFormPackage;
  for (size_t size = 0; size < whole.size(); ++size) EXPECT_EQ(Parse(whole.first(size)).status, EFI_UNSUPPORTED);
  Buffer of_another_class = ToBuffer(whole);
  of_another_class[kFormsetOffset + sizeof(EFI_IFR_FORM_SET)] ^= 1;
  EXPECT_EQ(Parse(of_another_class).status, EFI_ABORTED);
  EXPECT_EQ(data.pages.size(), 1u);
  EXPECT_EQ(data.variables.size(), kMinimumVariableCount);
}

}  // namespace

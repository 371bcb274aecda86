#include "engine/values/special_controls.h"

#include "engine/values/questions.h"
#include "tests/engine/values/adapter.h"

using namespace adapter_forms;

namespace {

using SpecialControls = AdapterTest;

TEST_F(SpecialControls, AreKnownByTheirConditionEvenWithNewOptions) {
  EnterSetup();
  gSetupData.special_variables = {{.guid = limits_store::kGuid, .kind = SpecialKind::Languages}};
  EXPECT_EQ(GetSpecialConditionValue(Question(question::kMode)), kNoSpecialValue);
  EXPECT_EQ(GetSpecialConditionValue(Question(question::kTagged)), kNoSpecialValue);
  EXPECT_EQ(GetConditionQuestionVariable(Question(question::kTagged)), Question(question::kPort).variable);

  CONTROL_INFO copy = Question(question::kTemplate);
  const Buffer scope = ToBuffer(BytesOf(EFI_IFR_OP_HEADER{IfrOp::End, sizeof(EFI_IFR_OP_HEADER)}));
  const size_t length = GrowControlIfrCopy(copy, scope).size();
  EXPECT_EQ(ToBuffer(copy.Opcode().subspan(length)), scope);
  EXPECT_EQ(GetValuePlace(copy), GetValuePlace(Question(question::kMode)));

  SPECIAL_VARIABLE* special = nullptr;
  EXPECT_EQ(GetSpecialConditionValue(copy, &special), 0xFFFF);
  EXPECT_EQ(special, &gSetupData.special_variables[0]);
}

TEST_F(SpecialControls, ACheckboxMayCarryATag) {
  EnterSetup();
  EXPECT_EQ(Question(question::kFlag).type, CONTROL_TYPE_CHECKBOX);
  EXPECT_EQ(Question(question::kTagged).type, CONTROL_TYPE_TAGGED_CHECKBOX);
}

}  // namespace

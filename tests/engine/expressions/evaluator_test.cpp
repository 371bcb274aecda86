#include "engine/expressions/evaluator.h"

#include "engine/expressions/question_values.h"
#include "platform/print.h"
#include "tests/engine/expressions/forms_fixture.h"

namespace {

using namespace operators_forms;

std::string Outcome(const CONTROL_INFO& control) {
  IFR_STACK_VALUE value;
  const EFI_STATUS status = EvaluateExpression(control, control.condition_offset, value);
  if (EFI_ERROR(status)) return FormatAscii("%r", status);
  const auto number = static_cast<INT64>(value.number);
  if (value.IsUnsigned()) return FormatAscii("u%d %ld", 8 << static_cast<int>(value.type), number);
  if (value.IsBoolean()) return value.Holds() ? "true" : "false";
  if (value.IsString()) return "text " + Narrow(TextOfValue(value, control.hii_handle).value());
  return value.type == IfrType::Undefined ? "undefined" : "other";
}

using Evaluator = ExpressionFixture;

TEST_F(Evaluator, EachExpressionYieldsWhatItsTextSays) {
  gVariableCache.Assign(Question(operators, question::kMode).variable, Buffer{2, 0xFF, 0x34, 0x12, 9});
  gVariableCache.Assign(Question(operators, question::kSpeed).variable, Buffer{100, 0, 0, 0});
  gVariableCache.Assign(Question(conditions, conditions_forms::question::kLevel).variable, Buffer{77});

  size_t row = 0;
  for (const ControlPtr& control : Page(operators, form::kMain).controls) {
    if (control->type != CONTROL_TYPE_TEXT) continue;
    ++row;
    EXPECT_EQ(Outcome(*control), Text(operators, control->prompt_id)) << "row " << row;
  }
  EXPECT_GT(row, 0u);
}

TEST_F(Evaluator, ANameValueQuestionIsTheWholeOfItsVariable) {
  const CONTROL_INFO& speed = Question(operators, question::kSpeed);
  EXPECT_EQ(SetQuestionValue(question::kSpeed, speed.page_id, IFR_STACK_VALUE::Number(0x1234)), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(speed.variable), (Buffer{0x34, 0x12, 0, 0}));
}

}  // namespace

#include "engine/values/special_controls.h"

#include "engine/forms/opcodes.h"
#include "engine/setup_data.h"

namespace {

bool HidesOrGrays(IfrOp kind) { return kind == IfrOp::SuppressIf || kind == IfrOp::GrayOutIf; }
bool IsComparison(IfrOp kind) { return kind == IfrOp::EqIdVal || kind == IfrOp::EqIdValList; }

const CONTROL_INFO* FindQuestion(const PAGE_INFO& page, EFI_QUESTION_ID id) {
  const auto found =
      std::ranges::find_if(page.controls, [id](const ControlPtr& control) { return control->IsQuestion(id); });
  return found != page.controls.end() ? found->get() : nullptr;
}

// The control's own page comes before the others of its form set.
VariableIndex VariableOfQuestion(const CONTROL_INFO& control, EFI_QUESTION_ID id) {
  const PAGE_INFO* own = GetPageInfo(control.page_id);
  const CONTROL_INFO* question = own ? FindQuestion(*own, id) : nullptr;
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (!question && page.IsLive() && page.hii_handle == control.hii_handle) question = FindQuestion(page, id);
  }
  return question ? question->variable : 0;
}

VariableIndex ComparedVariable(const CONTROL_INFO& control, Bytes condition) {
  const auto head = OpcodeAt(condition);
  if (!head || !HidesOrGrays(head->kind)) return 0;
  auto first = OpcodeAt(condition, head->NextOffset());
  if (first && first->kind == IfrOp::Not) first = OpcodeAt(condition, first->NextOffset());
  if (!first || !IsComparison(first->kind)) return 0;
  return VariableOfQuestion(control, first->Fields<EFI_IFR_EQ_ID_VAL>().QuestionId);
}

// Any other kind of condition stands for itself.
std::optional<IfrOpcode> FindComparison(Bytes condition) {
  if (const auto head = OpcodeAt(condition); !head || !HidesOrGrays(head->kind)) return head;
  for (const IfrOpcode& opcode : OpcodesInScope(condition)) {
    if (IsComparison(opcode.kind)) return opcode;
  }
  return std::nullopt;
}

SPECIAL_VARIABLE* FindSpecialVariable(const VARIABLE_INFO& info) {
  const auto found = std::ranges::find(gSetupData.special_variables, info.guid, &SPECIAL_VARIABLE::guid);
  return found != gSetupData.special_variables.end() ? &*found : nullptr;
}

}  // namespace

VariableIndex GetConditionQuestionVariable(const CONTROL_INFO& control) {
  return ComparedVariable(control, control.Condition());
}

SpecialCondition FindSpecialConditionVariable(const CONTROL_INFO& control) {
  for (size_t offset = control.condition_offset; offset != 0 && offset < control.opcode_offset;) {
    const Bytes condition = control.IfrFrom(offset);
    const auto comparison = FindComparison(condition);
    const VariableIndex index = ComparedVariable(control, condition);
    const VARIABLE_INFO* info = GetVariableInfo(index);
    if (!comparison || !info) break;
    if (SPECIAL_VARIABLE* special = FindSpecialVariable(*info)) return {special, index, comparison->bytes};
    offset += WithScope(condition).size();
  }
  return {};
}

UINT16 GetSpecialConditionValue(const CONTROL_INFO& control, SPECIAL_VARIABLE** variable) {
  const SpecialCondition special = FindSpecialConditionVariable(control);
  if (variable) *variable = special.variable;
  const auto comparison = ReadAt<EFI_IFR_EQ_ID_VAL>(special.comparison);
  if (!comparison || !IsComparison(comparison->Header.OpCode)) return kNoSpecialValue;
  if (comparison->Header.OpCode == IfrOp::EqIdVal) return comparison->Value;
  return ReadAt<UINT16>(special.comparison, sizeof(EFI_IFR_EQ_ID_VAL_LIST)).value_or(kNoSpecialValue);
}

MutableBytes GrowControlIfrCopy(CONTROL_INFO& control, Bytes scope) {
  const auto question = OpcodeAt(control.Opcode());
  if (!question) return {};
  const bool has_conditions = control.condition_offset != 0 && control.condition_offset < control.opcode_offset;
  const Bytes conditions =
      control.Condition().first(has_conditions ? control.opcode_offset - control.condition_offset : 0);
  const Bytes opcode = question->bytes;
  const auto copy = std::make_shared<Buffer>(
      ByteWriter().Write(EFI_HII_PACKAGE_HEADER{}).Append(conditions).Append(opcode).Append(scope).Finish());

  control.condition_offset = has_conditions ? sizeof(EFI_HII_PACKAGE_HEADER) : 0;
  control.opcode_offset = sizeof(EFI_HII_PACKAGE_HEADER) + conditions.size();
  control.ifr = copy;
  return MutableBytes(*copy).subspan(control.opcode_offset, opcode.size());
}

#include "engine/forms/ifr_access.h"

#include "engine/forms/opcodes.h"
#include "engine/setup_data.h"

namespace {

// What all questions start with.
struct QuestionOpcode {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
};

IfrOp KindOf(Bytes opcode) { return OpcodeAt(opcode).value_or(IfrOpcode{}).kind; }

// The opcode's fixed part, if its own length allows for one.
template <typename Opcode>
std::optional<Opcode> Decode(Bytes opcode) {
  return OpcodeAt(opcode).value_or(IfrOpcode{}).As<Opcode>();
}

// The same, or all zeros.
template <typename Opcode>
Opcode Fields(Bytes opcode) {
  return Decode<Opcode>(opcode).value_or(Opcode{});
}

bool IsQuestion(IfrOp kind) {
  switch (kind) {
    case IfrOp::OneOf:
    case IfrOp::Checkbox:
    case IfrOp::Numeric:
    case IfrOp::Password:
    case IfrOp::Action:
    case IfrOp::ResetButton:
    case IfrOp::Ref:
    case IfrOp::Date:
    case IfrOp::Time:
    case IfrOp::String:
    case IfrOp::OrderedList: return true;
    default: return false;
  }
}

// What all statements start with.
struct StatementOpcode {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
};

enum class Limit { Minimum, Maximum, Step };

UINT64 NumericLimit(Bytes opcode, Limit limit) {
  const size_t width = GetIfrStorageWidth(opcode);
  ByteReader limits(OpcodeAt(opcode)->After<EFI_IFR_NUMERIC>());
  limits.Skip(static_cast<size_t>(limit) * width);
  UINT64 value = 0;
  CopyBytes(MutableBytesOf(value), limits.Take(width));
  return value;
}

}  // namespace

EFI_STRING_ID GetIfrPromptId(Bytes opcode) {
  return IsQuestion(KindOf(opcode)) ? Fields<StatementOpcode>(opcode).Statement.Prompt : 0;
}

EFI_STRING_ID GetIfrHelpId(Bytes opcode) {
  const IfrOp kind = KindOf(opcode);
  return IsQuestion(kind) || kind == IfrOp::Text ? Fields<StatementOpcode>(opcode).Statement.Help : 0;
}

EFI_STRING_ID GetIfrTitleId(Bytes opcode) {
  switch (KindOf(opcode)) {
    case IfrOp::FormSet: return Fields<EFI_IFR_FORM_SET>(opcode).FormSetTitle;
    case IfrOp::Form: return Fields<EFI_IFR_FORM>(opcode).FormTitle;
    case IfrOp::Subtitle: return Fields<StatementOpcode>(opcode).Statement.Prompt;
    default: return 0;
  }
}

UINT64 GetIfrMinimum(Bytes opcode) {
  switch (KindOf(opcode)) {
    case IfrOp::Numeric: return NumericLimit(opcode, Limit::Minimum);
    case IfrOp::Password: return Fields<EFI_IFR_PASSWORD>(opcode).MinSize;
    case IfrOp::String: return Fields<EFI_IFR_STRING>(opcode).MinSize;
    default: return 0;
  }
}

UINT64 GetIfrMaximum(Bytes opcode) {
  switch (KindOf(opcode)) {
    case IfrOp::Numeric: return NumericLimit(opcode, Limit::Maximum);
    case IfrOp::Password: return Fields<EFI_IFR_PASSWORD>(opcode).MaxSize;
    case IfrOp::String: return Fields<EFI_IFR_STRING>(opcode).MaxSize;
    default: return 0;
  }
}

UINT64 GetIfrStep(Bytes opcode) { return KindOf(opcode) == IfrOp::Numeric ? NumericLimit(opcode, Limit::Step) : 0; }

UINT16 GetIfrStorageWidth(Bytes opcode) {
  if (!Decode<QuestionOpcode>(opcode)) return 0;
  switch (KindOf(opcode)) {
    case IfrOp::OneOf:
    case IfrOp::Numeric: {
      const auto numeric = Decode<EFI_IFR_NUMERIC>(opcode);
      return numeric ? 1 << (numeric->Flags & EFI_IFR_NUMERIC_SIZE) : 0;
    }
    case IfrOp::Checkbox: return sizeof(BOOLEAN);
    case IfrOp::Password:
    case IfrOp::String: return GetIfrMaximum(opcode) * sizeof(CHAR16);
    case IfrOp::Date: return sizeof(EFI_HII_DATE);
    case IfrOp::Time: return sizeof(EFI_HII_TIME);
    default: return 0;
  }
}

size_t GetIfrQuestionWidth(Bytes opcode) {
  if (KindOf(opcode) != IfrOp::OrderedList) return GetIfrStorageWidth(opcode);
  // Hidden options count too: the layout of a store does not change with what is shown.
  const auto option = OpcodesInScope(opcode).Find(IfrOp::OneOfOption);
  if (!option) return 0;
  const IfrType type = option->Fields<EFI_IFR_ONE_OF_OPTION>().Type;
  const size_t container = type <= IfrType::Uint64 ? 1 << static_cast<int>(type) : 1;
  return container * Fields<EFI_IFR_ORDERED_LIST>(opcode).MaxContainers;
}

UINT16 GetIfrVarOffset(const CONTROL_INFO& control) {
  const auto opcode = Decode<QuestionOpcode>(control.Opcode());
  if (!opcode || !IsQuestion(opcode->Header.OpCode)) return 0;
  const VARIABLE_INFO* variable = GetVariableInfo(control.variable);
  if (variable && (variable->flags & VARIABLE_FLAG_NAME_VALUE)) return 0;
  if (variable && (variable->flags & VARIABLE_FLAG_SCRATCH)) return control.scratch_offset;
  return opcode->Question.VarStoreInfo.VarOffset;
}

std::optional<UINT16> GetSuppressIfValue(const CONTROL_INFO& control) {
  if (KindOf(control.Condition()) != IfrOp::SuppressIf || control.opcode_offset < control.condition_offset) {
    return std::nullopt;
  }
  const Bytes chain = WithScope(control.Condition());
  const size_t statement = control.opcode_offset - control.condition_offset;
  if (statement >= chain.size()) return std::nullopt;

  size_t last = 0;
  for (const IfrOpcode& opcode : OpcodesFrom(chain.first(statement))) {
    if (opcode.kind == IfrOp::SuppressIf) last = opcode.offset;
  }
  for (const IfrOpcode& opcode : OpcodesInScope(chain.subspan(last))) {
    if (opcode.kind == IfrOp::EqIdVal) return Fields<EFI_IFR_EQ_ID_VAL>(opcode.bytes).Value;
  }
  return std::nullopt;
}

#include "engine/forms/ifr_access.h"

#include "engine/setup_data.h"

namespace {

// What all questions start with.
struct QuestionOpcode {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
};

IfrOp KindOf(Bytes opcode) { return ByteReader(opcode).Read<EFI_IFR_OP_HEADER>().OpCode; }

// The opcode's fixed part, if its own length allows for one.
template <typename Opcode>
std::optional<Opcode> Decode(Bytes opcode) {
  const auto decoded = ReadAt<Opcode>(opcode);
  return decoded && decoded->Header.Length >= sizeof(Opcode) ? decoded : std::nullopt;
}

template <typename Opcode>
UINT16 TextWidth(Bytes opcode) {
  return Decode<Opcode>(opcode).value_or(Opcode{}).MaxSize * sizeof(CHAR16);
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

}  // namespace

UINT16 GetIfrStorageWidth(Bytes opcode) {
  if (!Decode<QuestionOpcode>(opcode)) return 0;
  switch (KindOf(opcode)) {
    case IfrOp::OneOf:
    case IfrOp::Numeric: {
      const auto numeric = Decode<EFI_IFR_NUMERIC>(opcode);
      return numeric ? 1 << (numeric->Flags & EFI_IFR_NUMERIC_SIZE) : 0;
    }
    case IfrOp::Checkbox: return sizeof(BOOLEAN);
    case IfrOp::Password: return TextWidth<EFI_IFR_PASSWORD>(opcode);
    case IfrOp::String: return TextWidth<EFI_IFR_STRING>(opcode);
    case IfrOp::Date: return sizeof(EFI_HII_DATE);
    case IfrOp::Time: return sizeof(EFI_HII_TIME);
    default: return 0;
  }
}

UINT16 GetIfrVarOffset(const CONTROL_INFO& control) {
  const auto opcode = Decode<QuestionOpcode>(control.Opcode());
  if (!opcode || !IsQuestion(opcode->Header.OpCode)) return 0;
  const VARIABLE_INFO* variable = GetVariableInfo(control.variable);
  if (variable && (variable->flags & VARIABLE_FLAG_NAME_VALUE)) return 0;
  return opcode->Question.VarStoreInfo.VarOffset;
}

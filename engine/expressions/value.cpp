#include "engine/expressions/value.h"

namespace {

template <typename Number>
IFR_STACK_VALUE Constant(IfrType type, Bytes opcode) {
  const auto number = ReadAt<Number>(opcode, sizeof(EFI_IFR_OP_HEADER));
  return number ? IFR_STACK_VALUE{type, *number} : IFR_STACK_VALUE::Undefined();
}

std::optional<int> CompareStrings(const IFR_STACK_VALUE& left, const IFR_STACK_VALUE& right, EFI_HII_HANDLE package) {
  if (left.number == 0 || right.number == 0) return std::nullopt;
  if (left == right) return 0;
  const auto left_text = TextOfValue(left, package);
  const auto right_text = TextOfValue(right, package);
  if (!left_text || !right_text) return std::nullopt;
  return left_text->compare(*right_text);
}

}  // namespace

std::optional<std::u16string> TextOfValue(const IFR_STACK_VALUE& value, EFI_HII_HANDLE package) {
  if (value.text || !package) return value.text;
  return GetHiiString(package, static_cast<EFI_STRING_ID>(value.number));
}

std::optional<int> CompareIfrValues(const IFR_STACK_VALUE& left, const IFR_STACK_VALUE& right, EFI_HII_HANDLE package) {
  if (left.IsString() && right.IsString()) return CompareStrings(left, right, package);
  if (!left.IsScalar() || !right.IsScalar()) return std::nullopt;
  const auto a = static_cast<INT64>(left.number);
  const auto b = static_cast<INT64>(right.number);
  return (a > b) - (a < b);
}

std::optional<IFR_STACK_VALUE> ReadConstant(Bytes opcode) {
  switch (ByteReader(opcode).Read<IfrOp>()) {
    case IfrOp::Uint8: return Constant<UINT8>(IfrType::Uint8, opcode);
    case IfrOp::Uint16: return Constant<UINT16>(IfrType::Uint16, opcode);
    case IfrOp::Uint32: return Constant<UINT32>(IfrType::Uint32, opcode);
    case IfrOp::Uint64: return Constant<UINT64>(IfrType::Uint64, opcode);
    default: return std::nullopt;
  }
}

std::optional<bool> ApplyComparison(IfrOp op, int order) {
  switch (op) {
    case IfrOp::Equal: return order == 0;
    case IfrOp::NotEqual: return order != 0;
    case IfrOp::GreaterThan: return order > 0;
    case IfrOp::GreaterEqual: return order >= 0;
    case IfrOp::LessThan: return order < 0;
    case IfrOp::LessEqual: return order <= 0;
    default: return std::nullopt;
  }
}

std::optional<IFR_STACK_VALUE> ApplyArithmetic(IfrOp op, UINT64 left, UINT64 right) {
  using Value = IFR_STACK_VALUE;
  const auto factor = static_cast<UINT32>(right);
  const auto shift = right % 64;
  switch (op) {
    case IfrOp::BitwiseAnd: return Value::Number(left & right);
    case IfrOp::BitwiseOr: return Value::Number(left | right);
    case IfrOp::ShiftLeft: return Value::Number(left << shift);
    case IfrOp::ShiftRight: return Value::Number(left >> shift);
    case IfrOp::Add: return Value::Number(left + right);
    case IfrOp::Subtract: return Value::Number(left - right);
    case IfrOp::Multiply: return Value::Number(left * factor);
    case IfrOp::Divide: return factor == 0 ? Value::Undefined() : Value::Number(left / factor);
    case IfrOp::Modulo: return factor == 0 ? Value::Undefined() : Value::Number(left % factor);
    default: return std::nullopt;
  }
}

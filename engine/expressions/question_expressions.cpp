#include "engine/expressions/question_expressions.h"

#include "engine/expressions/question_values.h"
#include "engine/forms/opcodes.h"
#include "engine/variables/cache.h"

namespace {

using Value = IFR_STACK_VALUE;

// Truth is a number in this language.
Value Truth(bool truth) { return {IfrType::Uint8, truth}; }

struct StorePlace {
  VariableIndex variable;
  UINT16 offset;
  size_t width;
};

// What a Get or Set names. Each value of a name/value store is a variable of its own.
std::optional<StorePlace> FindStorePlace(const IfrOpcode& opcode, EFI_HII_HANDLE package) {
  const auto fields = opcode.As<EFI_IFR_GET>();
  if (!fields) return std::nullopt;
  const size_t width = ScalarWidth(fields->VarStoreType);
  for (VariableIndex index = 0; index < VariableCount(); ++index) {
    const VARIABLE_INFO& info = *GetVariableInfo(index);
    if (info.hii_handle != package || info.key != fields->VarStoreId) continue;
    if (!(info.flags & VARIABLE_FLAG_NAME_VALUE)) return StorePlace{index, fields->VarStoreInfo.VarOffset, width};
    if (info.var_store_info == fields->VarStoreInfo.VarName) return StorePlace{index, 0, width};
  }
  return std::nullopt;
}

class QuestionMachine {
 public:
  explicit QuestionMachine(const CONTROL_INFO& question) : question_(question) {}

  Value Run(Bytes expression) {
    size_t resume_at = 0;
    for (const IfrOpcode& opcode : OpcodesFrom(expression)) {
      if (opcode.offset < resume_at) continue;
      if (opcode.kind == IfrOp::Undefined) return Value::Undefined();
      std::optional<Value> value;
      if (opcode.kind == IfrOp::Map) {
        const Bytes map = WithScope(expression.subspan(opcode.offset));
        resume_at = opcode.offset + map.size();
        value = Map(map.subspan(opcode.bytes.size()));
      } else {
        value = Apply(opcode);
      }
      if (value) stack_.push_back(*value);
    }
    return Pop().value_or(Value::Undefined());
  }

 private:
  std::optional<Value> Pop() {
    if (stack_.empty()) return std::nullopt;
    Value value = std::move(stack_.back());
    stack_.pop_back();
    return value;
  }

  std::optional<Value> Pop(bool (Value::*is_right_type)() const) {
    auto value = Pop();
    return value && (*value.*is_right_type)() ? value : std::nullopt;
  }

  std::optional<Value> Apply(const IfrOpcode& opcode) {
    if (IsComparison(opcode.kind)) return Comparison(opcode.kind);
    if (IsArithmetic(opcode.kind)) return Arithmetic(opcode.kind);
    switch (opcode.kind) {
      case IfrOp::Get: return Get(opcode);
      case IfrOp::Set: return Set(opcode);
      case IfrOp::Conditional: return Conditional();
      case IfrOp::This: return OwnValue();
      default: return ReadConstant(opcode.bytes);
    }
  }

  std::optional<Value> Comparison(IfrOp op) {
    const auto right = Pop(&Value::IsComparable);
    const auto left = right ? Pop() : std::nullopt;
    const auto order = left ? CompareIfrValues(*left, *right, nullptr) : std::nullopt;
    return order ? std::optional(Truth(*ApplyComparison(op, *order))) : std::nullopt;
  }

  std::optional<Value> Arithmetic(IfrOp op) {
    const auto right = Pop(&Value::IsScalar);
    const auto left = right ? Pop(&Value::IsScalar) : std::nullopt;
    return left ? ApplyArithmetic(op, left->number, right->number) : std::nullopt;
  }

  std::optional<Value> Conditional() {
    const auto if_false = Pop();
    const auto if_true = Pop();
    const auto condition = Pop();
    if (!condition) return std::nullopt;
    return condition->Holds() ? if_true : if_false;
  }

  std::optional<Value> OwnValue() {
    Value value;
    return EFI_ERROR(GetOwnQuestionValue(question_, value)) ? std::nullopt : std::optional(value);
  }

  std::optional<Value> Get(const IfrOpcode& opcode) {
    const auto place = FindStorePlace(opcode, question_.hii_handle);
    if (!place) return std::nullopt;
    UINT64 number = 0;
    const EFI_STATUS status =
        GetVariableValue(place->variable, place->offset, MutableBytesOf(number).first(place->width));
    return EFI_ERROR(status) ? std::nullopt : std::optional(Value::Number(number));
  }

  std::optional<Value> Set(const IfrOpcode& opcode) {
    const auto place = FindStorePlace(opcode, question_.hii_handle);
    const auto value = place ? Pop() : std::nullopt;
    if (value && value->type != IfrType::Undefined) {
      SetVariableValue(place->variable, place->offset, BytesOf(value->number).first(place->width));
    }
    return value;
  }

  // Takes one member off a map's list, and evaluates its first opcode. A comparison has no operands there, and
  // answers as for two that are equal.
  std::optional<Value> TakeMember(Bytes& members) {
    const auto opcode = OpcodeAt(members);
    if (!opcode || opcode->kind == IfrOp::End) return std::nullopt;
    members = members.subspan(WithScope(members).size());
    if (const auto truth = ApplyComparison(opcode->kind, 0)) return Truth(*truth);
    return (IsArithmetic(opcode->kind) ? Arithmetic(opcode->kind) : ReadConstant(opcode->bytes))
        .value_or(Value::Undefined());
  }

  // The members come in pairs: a value, and what it maps to. Without a match the result is the last value compared.
  std::optional<Value> Map(Bytes members) {
    const auto wanted = Pop();
    if (!wanted) return std::nullopt;
    std::optional<Value> compared;
    while (const auto from = TakeMember(members)) {
      if (CompareIfrValues(*from, *wanted, nullptr) == 0) return TakeMember(members);
      members = members.subspan(WithScope(members).size());
      compared = from;
    }
    return compared;
  }

  const CONTROL_INFO& question_;
  std::vector<Value> stack_;
};

}  // namespace

IFR_STACK_VALUE EvaluateQuestionExpression(Bytes opcodes, const CONTROL_INFO& question) {
  return QuestionMachine(question).Run(WithScope(opcodes));
}

void RunQuestionExpressions(const CONTROL_INFO& question) {
  const Bytes scope = WithScope(question.Opcode());
  bool opens_default = false;
  for (const IfrOpcode& opcode : OpcodesFrom(scope)) {
    const bool is_default = std::exchange(opens_default, opcode.kind == IfrOp::Default && opcode.opens_scope) &&
                            opcode.kind == IfrOp::Value;
    if (opcode.kind != IfrOp::Read && opcode.kind != IfrOp::Write && !is_default) continue;
    const Value value = EvaluateQuestionExpression(scope.subspan(opcode.NextOffset()), question);
    if (opcode.kind == IfrOp::Write && value.type != IfrType::Undefined) {
      SetQuestionValue(question.question_id, question.page_id, value);
    }
  }
}

#include "engine/expressions/evaluator.h"

#include "engine/expressions/operand_stack.h"
#include "engine/expressions/question_values.h"
#include "engine/expressions/string_operators.h"
#include "engine/forms/opcodes.h"
#include "engine/setup_data.h"

namespace {

using Value = IFR_STACK_VALUE;

// Far beyond any real form. The depth stops a rule that refers to itself; the budget, rules that multiply each other.
constexpr size_t kDeepestRule = 16;
constexpr size_t kWorkBudget = 0x8000;

bool LeadsExpression(IfrOp op) {
  return op == IfrOp::SuppressIf || op == IfrOp::GrayOutIf || op == IfrOp::DisableIf || op == IfrOp::InconsistentIf ||
         op == IfrOp::NoSubmitIf || op == IfrOp::Value;
}

ControlPtr FindRule(UINT8 id, PageId page_id) {
  const PAGE_INFO* page = GetPageInfo(page_id);
  if (!page || !page->IsLive()) return nullptr;
  const auto found = std::ranges::find_if(page->controls, [id](const ControlPtr& control) {
    return control->type == CONTROL_TYPE_RULE && control->question_id == id;
  });
  return found == page->controls.end() ? nullptr : *found;
}

class Evaluation {
 public:
  Evaluation(const CONTROL_INFO& control, size_t& budget, size_t depth = 0)
      : control_(control), budget_(budget), depth_(depth), stack_(control.hii_handle, budget) {}

  EFI_STATUS Run(Bytes expression, Value& result) {
    for (const IfrOpcode& opcode : OpcodesFrom(expression)) {
      // Rules are kept out of Apply, whose stack frame is too large to recurse through.
      auto value = opcode.kind == IfrOp::RuleRef ? Rule(Fields<EFI_IFR_RULE_REF>(opcode).RuleId) : Apply(opcode);
      if (value) stack_.Push(std::move(*value));
      if (!value || !stack_.Ok()) break;
    }
    return stack_.Finish(result);
  }

 private:
  template <typename Layout>
  Layout Fields(const IfrOpcode& opcode) {
    const auto fields = opcode.As<Layout>();
    if (!fields) stack_.Note(EFI_INVALID_PARAMETER);
    return fields.value_or(Layout{});
  }

  // Nothing for an opcode that is no operator.
  [[gnu::noinline]] std::optional<Value> Apply(const IfrOpcode& opcode) {
    const IfrOp op = opcode.kind;
    if (IsComparison(op)) return Comparison(op);
    if (IsArithmetic(op)) {
      const UINT64 right = stack_.PopScalar();
      return ApplyArithmetic(op, stack_.PopScalar(), right);
    }
    switch (op) {
      case IfrOp::True: return Value::Boolean(true);
      case IfrOp::False: return Value::Boolean(false);
      case IfrOp::Zero: return Value{IfrType::Uint8, 0};
      case IfrOp::One: return Value{IfrType::Uint8, 1};
      case IfrOp::Ones: return Value::Number(UINT64_MAX);
      case IfrOp::Undefined: return Value{IfrType::Other};
      case IfrOp::Version: return Value{IfrType::Uint16, kIfrVersion};

      case IfrOp::And:
      case IfrOp::Or: return Connective(op);
      case IfrOp::Not: return Value::Boolean(!stack_.PopBoolean());
      case IfrOp::BitwiseNot: return Value::Number(~stack_.PopScalar());
      case IfrOp::Conditional: return Conditional();
      case IfrOp::Dup: return Duplicate();

      case IfrOp::EqIdVal: return EqualsValue(Fields<EFI_IFR_EQ_ID_VAL>(opcode));
      case IfrOp::EqIdId: return EqualsQuestion(Fields<EFI_IFR_EQ_ID_ID>(opcode));
      case IfrOp::EqIdValList: return EqualsListedValue(opcode);
      case IfrOp::QuestionRef1: return Question(Fields<EFI_IFR_QUESTION_REF1>(opcode).QuestionId);
      case IfrOp::QuestionRef2: return Question(stack_.PopId());
      case IfrOp::QuestionRef3: return ForeignQuestion(opcode);
      case IfrOp::This: return OwnQuestion();

      case IfrOp::StringRef1: return Value{IfrType::String, Fields<EFI_IFR_STRING_REF1>(opcode).StringId};
      case IfrOp::StringRef2: return StringOrEmpty(stack_.PopId());
      case IfrOp::ToString: return IfrToString(stack_, Fields<EFI_IFR_TO_STRING>(opcode).Format);
      case IfrOp::ToUint: return IfrToUint(stack_);
      case IfrOp::ToBoolean: return IfrToBoolean(stack_);
      case IfrOp::ToLower:
      case IfrOp::ToUpper: return IfrChangeCase(stack_, op);
      case IfrOp::Length: return IfrLength(stack_);
      case IfrOp::Catenate: return IfrCatenate(stack_);
      case IfrOp::Match: return IfrMatch(stack_);
      case IfrOp::Find: return IfrFind(stack_, Fields<EFI_IFR_FIND>(opcode).Format);
      case IfrOp::Mid: return IfrMid(stack_);
      case IfrOp::Token: return IfrToken(stack_);
      case IfrOp::Span: return IfrSpan(stack_, Fields<EFI_IFR_SPAN>(opcode).Flags);
      default: return Constant(opcode);
    }
  }

  std::optional<Value> Constant(const IfrOpcode& opcode) {
    auto value = ReadConstant(opcode.bytes);
    if (value && value->type == IfrType::Undefined) stack_.Note(EFI_INVALID_PARAMETER);
    return value;
  }

  Value Comparison(IfrOp op) {
    const Value right = stack_.Pop(&Value::IsComparable);
    const auto order = CompareIfrValues(stack_.Pop(), right, control_.hii_handle);
    if (!order) stack_.Note(EFI_INVALID_PARAMETER);
    return Value::Boolean(order && *ApplyComparison(op, *order));
  }

  Value Connective(IfrOp op) {
    const bool right = stack_.PopBoolean();
    const bool left = stack_.PopBoolean();
    return Value::Boolean(op == IfrOp::And ? left && right : left || right);
  }

  Value Conditional() {
    const Value if_false = stack_.Pop();
    const Value if_true = stack_.Pop();
    return stack_.PopBoolean() ? if_true : if_false;
  }

  Value Duplicate() {
    Value value = stack_.Pop();
    stack_.Push(value);
    return value;
  }

  Value Question(EFI_QUESTION_ID id) {
    Value value;
    if (stack_.Ok()) stack_.Note(GetQuestionValue(id, control_.page_id, value));
    return value;
  }

  Value OwnQuestion() {
    Value value;
    stack_.Note(GetOwnQuestionValue(control_, value));
    return value;
  }

  Value EqualsValue(const EFI_IFR_EQ_ID_VAL& fields) {
    return Value::Boolean(Question(fields.QuestionId).number == fields.Value);
  }

  Value EqualsQuestion(const EFI_IFR_EQ_ID_ID& fields) {
    const UINT64 first = Question(fields.QuestionId1).number;
    return Value::Boolean(first == Question(fields.QuestionId2).number);
  }

  Value EqualsListedValue(const IfrOpcode& opcode) {
    const auto fields = Fields<EFI_IFR_EQ_ID_VAL_LIST>(opcode);
    const auto value = static_cast<UINT16>(Question(fields.QuestionId).number);
    auto list = ReadArray<UINT16>(opcode.After<EFI_IFR_EQ_ID_VAL_LIST>());
    if (list.size() > fields.ListLength) list.resize(fields.ListLength);
    return Value::Boolean(std::ranges::count(list, value) != 0);
  }

  // The page that a QuestionRef3 names by its form set or by its driver's device path.
  std::optional<PageId> NamedPage(const IfrOpcode& opcode) {
    if (const auto fields = opcode.As<EFI_IFR_QUESTION_REF3_3>()) {
      const EFI_GUID formset = fields->Guid;
      if (formset != EFI_GUID{}) return FindPageIdByFormsetGuid(formset);
    }
    const auto fields = opcode.As<EFI_IFR_QUESTION_REF3_2>();
    if (!fields || fields->DevicePath == 0) return std::nullopt;
    const auto pages = FindRootPagesByDevicePath(stack_.TextOf({IfrType::String, fields->DevicePath}));
    if (pages.size() > 1) stack_.Note(EFI_NOT_FOUND);
    return pages.empty() ? std::nullopt : std::optional(pages.front());
  }

  Value ForeignQuestion(const IfrOpcode& opcode) {
    const EFI_QUESTION_ID id = stack_.PopId();
    const auto page = NamedPage(opcode);
    Value value;
    return page && stack_.Ok() && !EFI_ERROR(GetQuestionValue(id, *page, value)) ? value : Question(id);
  }

  Value StringOrEmpty(EFI_STRING_ID id) {
    return GetHiiString(control_.hii_handle, id) ? Value{IfrType::String, id} : Value::Text(u"");
  }

  Value Rule(UINT8 id) {
    const ControlPtr rule = FindRule(id, control_.page_id);
    if (!rule) stack_.Note(EFI_NOT_FOUND);
    if (depth_ == kDeepestRule) stack_.Note(EFI_OUT_OF_RESOURCES);
    Value value;
    if (stack_.Ok()) stack_.Note(Evaluation(control_, budget_, depth_ + 1).Run(rule->Condition(), value));
    return value;
  }

  static constexpr UINT16 kIfrVersion = 0x231;

  const CONTROL_INFO& control_;
  size_t& budget_;
  size_t depth_;
  OperandStack stack_;
};

}  // namespace

EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, size_t offset, IFR_STACK_VALUE& result) {
  result = {};
  const Bytes opcodes = control.IfrFrom(offset);
  const auto lead = OpcodeAt(opcodes);
  if (!lead || !LeadsExpression(lead->kind)) return EFI_SUCCESS;
  size_t budget = kWorkBudget;
  return Evaluation(control, budget).Run(opcodes.subspan(lead->bytes.size()), result);
}

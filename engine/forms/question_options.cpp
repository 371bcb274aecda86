#include "engine/forms/question_options.h"

#include "engine/expressions/conditions.h"
#include "engine/forms/opcodes.h"
#include "engine/text/hii_strings.h"
#include "resources/string_ids.h"

namespace {

size_t ValueWidth(IfrType type) { return type <= IfrType::Uint64 ? size_t{1} << static_cast<UINT8>(type) : 1; }

// Calls `visit(option, width)` for each visible option, until it answers false.
template <typename Visit>
void CollectIfrOptions(const CONTROL_INFO& question, Visit visit) {
  size_t suppress = 0;  // The outermost SuppressIf that the walk is in, and its end.
  size_t suppress_end = 0;
  for (const IfrOpcode& opcode : OpcodesInScope(question.Opcode())) {
    const size_t offset = question.opcode_offset + opcode.offset;
    if (opcode.kind == IfrOp::SuppressIf && offset >= suppress_end) {
      suppress = offset;
      suppress_end = offset + WithScope(question.IfrFrom(offset)).size();
    }
    const auto fields = opcode.As<EFI_IFR_ONE_OF_OPTION>();
    if (opcode.kind != IfrOp::OneOfOption || !fields) continue;
    if (offset < suppress_end && EvaluateOptionCondition(question, suppress, offset) == COND_SUPPRESS) continue;

    IfrOption option{fields->Option, 0};
    const size_t width = ValueWidth(fields->Type);
    CopyBytes(MutableBytesOf(option.value).first(width), opcode.After<EFI_IFR_ONE_OF_OPTION>());
    if (!visit(option, width)) return;
  }
}

}  // namespace

IfrOptionList GetIfrOptionList(const CONTROL_INFO& control) {
  IfrOptionList list{.package = control.hii_handle};
  const auto opcode = OpcodeAt(control.Opcode());
  if (opcode && opcode->kind == IfrOp::Checkbox) {
    list.package = gEngineHiiHandle;
    list.options = {{str::kDisabled, 0}, {str::kEnabled, 1}};
  } else {
    CollectIfrOptions(control, [&](const IfrOption& option, size_t) {
      list.options.push_back(option);
      return true;
    });
  }
  if (control.flags & CONTROL_FLAG_CALLBACK) list.callback_question = control.question_id;
  return list;
}

std::optional<size_t> GetIfrOptionValueWidth(const CONTROL_INFO& control) {
  std::optional<size_t> first_width;
  CollectIfrOptions(control, [&](const IfrOption&, size_t width) {
    first_width = width;
    return false;
  });
  return first_width;
}

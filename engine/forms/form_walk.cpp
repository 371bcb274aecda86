#include "engine/forms/form_walk.h"

#include "engine/forms/question_defaults.h"

namespace {

std::optional<CONTROL_TYPE> ControlTypeOf(IfrOp kind) {
  switch (kind) {
    case IfrOp::Ref: return CONTROL_TYPE_SUBMENU;
    case IfrOp::Text: return CONTROL_TYPE_TEXT;
    case IfrOp::Date: return CONTROL_TYPE_DATE;
    case IfrOp::Time: return CONTROL_TYPE_TIME;
    case IfrOp::OneOf: return CONTROL_TYPE_ONE_OF;
    case IfrOp::Subtitle: return CONTROL_TYPE_SUBTITLE;
    case IfrOp::InconsistentIf: return CONTROL_TYPE_INCONSISTENT;
    case IfrOp::Checkbox: return CONTROL_TYPE_CHECKBOX;
    case IfrOp::Numeric: return CONTROL_TYPE_NUMERIC;
    case IfrOp::Password: return CONTROL_TYPE_PASSWORD;
    case IfrOp::OrderedList: return CONTROL_TYPE_ORDERED_LIST;
    case IfrOp::String: return CONTROL_TYPE_STRING;
    case IfrOp::NoSubmitIf: return CONTROL_TYPE_NO_SUBMIT;
    case IfrOp::Action: return CONTROL_TYPE_ACTION;
    case IfrOp::ResetButton: return CONTROL_TYPE_RESET_BUTTON;
    case IfrOp::Rule: return CONTROL_TYPE_RULE;
    case IfrOp::Locked:
    case IfrOp::ModalTag: return CONTROL_TYPE_NONE;
    default: return std::nullopt;
  }
}

bool IsValidation(IfrOp kind) { return kind == IfrOp::InconsistentIf || kind == IfrOp::NoSubmitIf; }

UINT32 ControlFlagsOf(const EFI_IFR_QUESTION_HEADER& question) {
  return (question.Flags & EFI_IFR_FLAG_READ_ONLY ? CONTROL_FLAG_READ_ONLY : 0) |
         (question.Flags & EFI_IFR_FLAG_CALLBACK ? CONTROL_FLAG_CALLBACK : 0) |
         (question.Flags & EFI_IFR_FLAG_RESET_REQUIRED ? CONTROL_FLAG_RESET_REQUIRED : 0);
}

// Every question starts like the shortest of them.
using QuestionOpcode = EFI_IFR_REF5;

class FormWalk {
 public:
  FormWalk(const FormContext& context, const FormOutline& form, PAGE_INFO& page)
      : context_(context), package_(*context.source.package), form_(form), page_(page) {}

  void Run() {
    ConditionChain conditions;
    size_t statement_end = 0;
    for (const IfrOpcode& opcode : OpcodesInScope(package_, form_.offset)) {
      if (opcode.offset < statement_end) continue;
      context_.stores.RegisterVarStore(opcode);
      if (opcode.kind == IfrOp::ModalTag) page_.flags |= PAGE_FLAG_MODAL;
      if (opcode.kind == IfrOp::Locked) locked_ = true;

      const auto type = ControlTypeOf(opcode.kind);
      if (!type) {
        conditions.Follow(opcode);
        continue;
      }
      CONTROL_INFO& control =
          AddControl(*type, opcode, form_.condition_offset != 0 ? form_.condition_offset : conditions.Start());
      if (opcode.opens_scope && !GroupsStatements(opcode)) statement_end = TakeScope(opcode, control);
    }
  }

 private:
  bool GroupsStatements(const IfrOpcode& opcode) const {
    const auto next = OpcodeAt(package_, opcode.NextOffset());
    return opcode.kind == IfrOp::Subtitle && next && next->kind != IfrOp::End;
  }

  CONTROL_INFO& AddControl(CONTROL_TYPE type, const IfrOpcode& opcode, size_t condition_offset) {
    CONTROL_INFO& control = *page_.controls.emplace_back(std::make_shared<CONTROL_INFO>());
    control.hii_handle = context_.source.hii_handle;
    control.type = type;
    control.flags = CONTROL_FLAG_USABLE | (locked_ ? CONTROL_FLAG_READ_ONLY : 0);
    control.page_id = page_.id;
    control.key = opcodes_stepped_over_;
    control.ifr = context_.source.package;
    control.opcode_offset = opcode.offset;
    control.condition_offset = condition_offset;
    ReadStatement(opcode, control);
    return control;
  }

  void ReadStatement(const IfrOpcode& opcode, CONTROL_INFO& control) {
    const EFI_IFR_QUESTION_HEADER question = opcode.Fields<QuestionOpcode>().Question;
    switch (control.type) {
      case CONTROL_TYPE_NONE: return;
      case CONTROL_TYPE_INCONSISTENT:
      case CONTROL_TYPE_NO_SUBMIT:
        control.opcode_offset = 0;
        if (control.condition_offset == 0) control.condition_offset = opcode.offset;
        return;
      case CONTROL_TYPE_RULE:
        control.question_id = opcode.Fields<EFI_IFR_RULE>().RuleId;
        control.condition_offset = opcode.NextOffset();
        return;
      case CONTROL_TYPE_SUBTITLE: control.prompt_id = question.Header.Prompt; return;
      default: break;
    }
    control.prompt_id = question.Header.Prompt;
    control.help_id = question.Header.Help;
    if (control.type == CONTROL_TYPE_TEXT) return;
    control.question_id = question.QuestionId;  // A reset button has its default store here.
    if (control.type == CONTROL_TYPE_RESET_BUTTON) return;

    control.flags |= ControlFlagsOf(question);
    ReadQuestionDefaults(control);
    if (control.type == CONTROL_TYPE_SUBMENU) {
      const auto ref = opcode.As<EFI_IFR_REF>();
      control.destination = ref ? context_.page_table.GetFormPageId(ref->FormId) : page_.id;
      control.ref_question_id = opcode.Fields<EFI_IFR_REF2>().QuestionId;
    } else {
      context_.stores.Place(control, question);
    }
  }

  void ReadScopeOpcode(const IfrOpcode& opcode, CONTROL_INFO& control) const {
    switch (opcode.kind) {
      case IfrOp::Locked: control.flags |= CONTROL_FLAG_READ_ONLY; break;
      case IfrOp::RefreshId: control.flags |= CONTROL_FLAG_REFRESH_ID; break;
      case IfrOp::VarStoreDevice: control.device_path_id = opcode.Fields<EFI_IFR_VARSTORE_DEVICE>().DevicePath; break;
      case IfrOp::Map:
      case IfrOp::Read:
      case IfrOp::Write:
        if (page_.flags & PAGE_FLAG_STANDARD_MAP) control.flags |= CONTROL_FLAG_QUESTION_EXPRESSIONS;
        break;
      default: break;
    }
  }

  // Returns where the scope ends.
  size_t TakeScope(const IfrOpcode& statement, CONTROL_INFO& control) {
    ConditionChain conditions;
    size_t end = 0;
    UINT16 count = 0;
    for (const IfrOpcode& opcode : OpcodesInScope(package_, statement.offset)) {
      end = opcode.NextOffset();
      if (opcode.offset == statement.offset) continue;
      ++count;
      conditions.Follow(opcode);
      ReadScopeOpcode(opcode, control);
      if (IsValidation(opcode.kind)) AddControl(*ControlTypeOf(opcode.kind), opcode, conditions.Start());
    }
    opcodes_stepped_over_ += count;
    return end;
  }

  const FormContext& context_;
  const Bytes package_;
  const FormOutline& form_;
  PAGE_INFO& page_;
  bool locked_ = false;
  UINT16 opcodes_stepped_over_ = 0;  // The key of the next control. Stored favourites name controls by it.
};

}  // namespace

void WalkFormOpcodes(const FormContext& context, const FormOutline& form, PAGE_INFO& page) {
  FormWalk(context, form, page).Run();
}

#include "engine/expressions/conditions.h"

#include "engine/expressions/evaluator.h"
#include "engine/expressions/question_expressions.h"
#include "engine/forms/opcodes.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "platform/services.h"
#include "resources/string_ids.h"

namespace {

// Scopes nested deeper than this are not looked at, so that a hostile form cannot make a redraw endless.
constexpr size_t kDeepestNesting = 64;

// What a condition opcode says when it holds; COND_NONE for any other opcode.
CONTROL_CONDITION VerdictOf(IfrOp op) {
  switch (op) {
    case IfrOp::SuppressIf:
    case IfrOp::DisableIf: return COND_SUPPRESS;
    case IfrOp::GrayOutIf: return COND_GRAYOUT;
    case IfrOp::InconsistentIf: return COND_INCONSISTENT;
    case IfrOp::NoSubmitIf: return COND_NOSUBMIT;
    default: return COND_NONE;
  }
}

bool IsValidation(CONTROL_CONDITION verdict) { return verdict == COND_INCONSISTENT || verdict == COND_NOSUBMIT; }

bool IsStatement(IfrOp op) { return VerdictOf(op) == COND_NONE && op != IfrOp::Form && op != IfrOp::FormMap; }

struct Level {
  IfrOp op;
  size_t offset;
};

// The scopes that are open at `statement`, outermost first, counted from the condition at `chain`. The walk also ends
// at a validation that belongs to no statement on the way, which is how a record without an opcode finds its own.
std::vector<Level> OpenScopes(const CONTROL_INFO& control, size_t chain, size_t statement) {
  std::vector<Level> levels;
  size_t open_statements = 0;
  for (const IfrOpcode& opcode : OpcodesFrom(control.IfrFrom(chain))) {
    const Level level{opcode.kind, chain + opcode.offset};
    if (level.offset == statement || (levels.empty() && VerdictOf(level.op) == COND_NONE)) break;
    if (IsValidation(VerdictOf(level.op)) && open_statements == 0) {
      levels.push_back(level);
      break;
    }
    if (level.op == IfrOp::End) {
      open_statements -= IsStatement(levels.back().op);
      levels.pop_back();
    } else if (opcode.opens_scope) {
      open_statements += IsStatement(level.op);
      levels.push_back(level);
    }
    if (levels.empty()) break;
  }
  if (levels.size() > kDeepestNesting) levels.resize(kDeepestNesting);
  return levels;
}

CONTROL_CONDITION EvaluateLevel(const CONTROL_INFO& control, const Level& level) {
  IFR_STACK_VALUE value;
  const bool holds = !EFI_ERROR(EvaluateExpression(control, level.offset, value)) && value.Holds();
  return holds ? VerdictOf(level.op) : COND_NONE;
}

// Suppression beats graying out, and a validation counts only when nothing encloses it.
CONTROL_CONDITION EvaluateChain(const CONTROL_INFO& control, size_t chain, size_t statement) {
  const std::vector<Level> levels = OpenScopes(control, chain, statement);
  CONTROL_CONDITION result = COND_NONE;
  for (const Level& level : levels) {
    const CONTROL_CONDITION verdict = EvaluateLevel(control, level);
    if (verdict == COND_SUPPRESS || (IsValidation(verdict) && levels.size() == 1)) return verdict;
    if (verdict == COND_GRAYOUT) result = verdict;
  }
  return result;
}

CONTROL_CONDITION VerdictOfAccessClass(UINT8 access_class) {
  if (gSystemAccessLevel != AccessLevel::Restricted) return COND_NONE;
  if (access_class == kAccessClassGrayedOut) return COND_GRAYOUT;
  return access_class == kAccessClassHidden ? COND_SUPPRESS : COND_NONE;
}

ControlPtr FindBlockedSubmit() {
  // By index, and holding each control: a driver that is asked for a value may change the pages.
  for (size_t id = 0; GetPageInfo(id); ++id) {
    if (!GetPageInfo(id)->IsLive()) continue;
    const std::vector<ControlPtr> controls = GetPageInfo(id)->controls;
    for (const ControlPtr& control : controls) {
      if (control->type == CONTROL_TYPE_NO_SUBMIT && CheckControlCondition(*control) == COND_NOSUBMIT) return control;
    }
  }
  return nullptr;
}

}  // namespace

CONTROL_CONDITION CheckControlCondition(const CONTROL_INFO& control) {
  if (control.flags & CONTROL_FLAG_QUESTION_EXPRESSIONS) RunQuestionExpressions(control);
  if (control.AccessClass() != 0) return VerdictOfAccessClass(control.AccessClass());
  return EvaluateChain(control, control.condition_offset, control.opcode_offset);
}

CONTROL_CONDITION EvaluateOptionCondition(const CONTROL_INFO& question, size_t suppress_offset, size_t option_offset) {
  return EvaluateChain(question, suppress_offset, option_offset);
}

bool CheckNoSubmitIf() {
  const ControlPtr blocked = FindBlockedSubmit();
  const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!blocked || !post) return false;
  const EFI_STRING_ID error = ByteReader(blocked->Condition()).Read<EFI_IFR_NO_SUBMIT_IF>().Error;
  const auto reason = GetHiiString(blocked->hii_handle, error);
  UINT8 answer = 0;
  post->ShowPostMessageBox(EngineText(str::kSubmitError).c_str(), reason.value_or(u"").c_str(), kMessageBoxOk, &answer);
  return true;
}

#include "engine/forms/form_package.h"

namespace {

bool IsCondition(IfrOp kind) {
  return kind == IfrOp::SuppressIf || kind == IfrOp::GrayOutIf || kind == IfrOp::DisableIf ||
         kind == IfrOp::InconsistentIf || kind == IfrOp::NoSubmitIf;
}

void ReadClass(const IfrOpcode& opcode, FORMSET_RECORD& record) {
  const auto extension = opcode.Fields<EFI_IFR_GUID_LABEL>();
  if (extension.ExtendOpCode == IfrExtension::Class) record.class_id = extension.Number;
  if (extension.ExtendOpCode == IfrExtension::Subclass) record.subclass_id = extension.Number;
}

}  // namespace

void ConditionChain::Follow(const IfrOpcode& opcode) {
  if (start_ == 0 && opcode.opens_scope && IsCondition(opcode.kind)) {
    start_ = opcode.offset;
    depth_ = opcode.depth;
  } else if (opcode.kind == IfrOp::End && opcode.depth == depth_) {
    start_ = 0;
  }
}

std::optional<FormsetOutline> OutlineFormset(Bytes package) {
  const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(package);
  const auto first = OpcodeAt(package, kFormsetOffset);
  if (!first || header->Type != EFI_HII_PACKAGE_FORMS || first->kind != IfrOp::FormSet) return std::nullopt;

  const auto formset = first->Fields<EFI_IFR_FORM_SET>();
  FormsetOutline outline{.record = {.guid = formset.Guid, .package_length = static_cast<UINT32>(package.size())},
                         .first_class = ByteReader(first->After<EFI_IFR_FORM_SET>()).Guid(),
                         .title_id = formset.FormSetTitle,
                         .help_id = formset.Help};
  ConditionChain conditions;
  std::optional<int> form_depth;
  for (const IfrOpcode& opcode : OpcodesInScope(package, kFormsetOffset)) {
    if (opcode.kind == IfrOp::End && opcode.depth == 0) return outline;
    if (form_depth) {
      if (opcode.kind == IfrOp::End && opcode.depth == form_depth) form_depth.reset();
      continue;
    }
    conditions.Follow(opcode);
    if (opcode.kind == IfrOp::Guid) ReadClass(opcode, outline.record);
    if (opcode.kind == IfrOp::Form || opcode.kind == IfrOp::FormMap) {
      outline.forms.push_back({opcode.Fields<EFI_IFR_FORM_MAP>().FormId, opcode.offset, conditions.Start()});
      if (opcode.opens_scope) form_depth = opcode.depth;
    }
  }
  return std::nullopt;
}

bool SameFormset(const FORMSET_RECORD& a, const FORMSET_RECORD& b) {
  return a.guid == b.guid && a.class_id == b.class_id && a.subclass_id == b.subclass_id;
}

#include "engine/forms/formset_parser.h"

#include "engine/forms/form_walk.h"

namespace {

UINT16 FindOrAddFormsetRecord(const FORMSET_RECORD& record, std::deque<FORMSET_RECORD>& records) {
  const auto found = std::ranges::find_if(records, [&](const auto& other) { return SameFormset(record, other); });
  if (found != records.end()) return found - records.begin();
  records.push_back({record.guid, record.class_id, record.subclass_id});
  return records.size() - 1;
}

std::vector<EFI_IFR_FORM_MAP_METHOD> MethodsOf(const IfrOpcode& form_map) {
  return ReadArray<EFI_IFR_FORM_MAP_METHOD>(form_map.After<EFI_IFR_FORM_MAP>());
}

// Drops the first form map that has no method and all forms after it. Returns whether there was one.
bool CutAtEmptyFormMap(Bytes package, std::vector<FormOutline>& forms) {
  const auto empty = std::ranges::find_if(forms, [package](const FormOutline& form) {
    const IfrOpcode opcode = *OpcodeAt(package, form.offset);
    return opcode.kind == IfrOp::FormMap && MethodsOf(opcode).empty();
  });
  const bool found = empty != forms.end();
  forms.erase(empty, forms.end());
  return found;
}

void ReadTitle(const IfrOpcode& form, PAGE_INFO& page) {
  if (form.kind == IfrOp::Form) {
    page.title_id = form.Fields<EFI_IFR_FORM>().FormTitle;
    return;
  }
  const auto methods = MethodsOf(form);
  const auto standard = std::ranges::find_if(
      methods, [](const auto& method) { return EFI_GUID(method.MethodIdentifier) == kHiiStandardFormGuid; });
  if (standard != methods.end()) page.flags |= PAGE_FLAG_STANDARD_MAP;
  page.title_id = (standard != methods.end() ? *standard : methods.front()).MethodTitle;
}

std::vector<PageId> AllotPages(std::span<const FormOutline> forms, const std::deque<PAGE_INFO>& pages) {
  std::map<EFI_FORM_ID, PageId> removed;
  for (const PAGE_INFO& page : pages) {
    if (page.IsRemoved()) removed.try_emplace(page.form_id, page.id);
  }
  std::vector<PageId> ids;
  PageId next = pages.size();
  for (const FormOutline& form : forms) {
    const auto slot = removed.extract(form.id);
    ids.push_back(slot ? slot.mapped() : next++);
  }
  return ids;
}

// Those inside a form are registered as its walk meets them.
void RegisterFormsetStores(Bytes package, VarStores& stores) {
  std::optional<int> form_depth;
  for (const IfrOpcode& opcode : OpcodesInScope(package, kFormsetOffset)) {
    if (form_depth) {
      if (opcode.kind == IfrOp::End && opcode.depth == form_depth) form_depth.reset();
    } else if (opcode.opens_scope && (opcode.kind == IfrOp::Form || opcode.kind == IfrOp::FormMap)) {
      form_depth = opcode.depth;
    } else {
      stores.RegisterVarStore(opcode);
    }
  }
}

}  // namespace

ParsedFormset ParseFormset(const FormsetSource& source, SETUP_DATA& data) {
  const Bytes package = *source.package;
  auto outline = OutlineFormset(package);
  if (!outline) return {EFI_UNSUPPORTED};
  if (outline->first_class != kHiiPlatformSetupFormsetGuid && outline->first_class != kHiiDriverHealthFormsetGuid) {
    return {EFI_ABORTED};
  }
  std::vector<FormOutline>& forms = outline->forms;
  const EFI_STATUS status = CutAtEmptyFormMap(package, forms) ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
  if (data.pages.size() + forms.size() > kNoPage) return {EFI_OUT_OF_RESOURCES};

  VarStores stores(source, outline->record.guid, data);
  RegisterFormsetStores(package, stores);
  const std::vector<PageId> ids = AllotPages(forms, data.pages);
  const FormPageTable page_table(package, forms, ids);
  for (size_t i = 0; i < forms.size(); ++i) {
    PAGE_INFO page{.hii_handle = source.hii_handle,
                   .formset_index = FindOrAddFormsetRecord(outline->record, data.formsets),
                   .form_id = forms[i].id,
                   .id = ids[i],
                   .parent_id = page_table.ParentOf(ids[i])};
    ReadTitle(*OpcodeAt(package, forms[i].offset), page);
    WalkFormOpcodes({source, page_table, stores}, forms[i], page);
    if (page.id == data.pages.size()) data.pages.emplace_back();
    data.pages[ids[i]] = std::move(page);
  }
  return {status, ids};
}

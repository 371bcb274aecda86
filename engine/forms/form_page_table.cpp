#include "engine/forms/form_page_table.h"

#include <set>

FormPageTable::FormPageTable(Bytes package, std::span<const FormOutline> forms, std::span<const PageId> pages) {
  for (size_t i = 0; i < forms.size(); ++i) {
    const PageId page = pages[i];
    RowOf(forms[i].id, i == 0 ? kTopPage : pages[0]).page = page;
    for (const IfrOpcode& opcode : OpcodesInScope(package, forms[i].offset)) {
      const auto ref = opcode.As<EFI_IFR_REF>();
      if (opcode.kind != IfrOp::Ref || !ref) continue;
      // A link without a form stands for the form whose id is that of the next page.
      Row& target = RowOf(ref->FormId != 0 ? ref->FormId : page + 1, page);
      if (&target != &rows_.front() && target.page != page) target.parent = page;
    }
  }
  for (const Row& row : rows_) {
    if (row.page != kTopPage) parents_[row.page] = row.parent;
  }
  if (!pages.empty()) BreakCycles(pages[0]);
}

FormPageTable::Row& FormPageTable::RowOf(EFI_FORM_ID form, PageId parent_if_new) {
  const auto [entry, is_new] = row_of_form_.try_emplace(form, rows_.size());
  if (is_new) rows_.push_back({parent_if_new});
  return rows_[entry->second];
}

void FormPageTable::BreakCycles(PageId first_page) {
  std::set<PageId> rooted = {kTopPage, first_page};
  for (const Row& row : rows_) {
    std::set<PageId> chain;
    PageId page = row.page;
    while (!rooted.contains(page) && chain.insert(page).second) page = ParentOf(page);
    if (rooted.contains(page)) {
      rooted.merge(chain);
    } else {
      parents_[row.page] = first_page;
    }
  }
}

PageId FormPageTable::GetFormPageId(EFI_FORM_ID form) const {
  const auto found = row_of_form_.find(form);
  return found != row_of_form_.end() ? rows_[found->second].page : kTopPage;
}

PageId FormPageTable::ParentOf(PageId page) const {
  const auto found = parents_.find(page);
  return found != parents_.end() ? found->second : kTopPage;
}

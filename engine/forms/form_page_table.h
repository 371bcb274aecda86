// The tree that the pages of one form set make: a form hangs under the last other form that links to it, and under the
// first form when there is none or when that would close a circle.
#pragma once

#include <map>
#include <span>

#include "engine/forms/form_package.h"

class FormPageTable {
 public:
  // `pages` has the page of each form.
  FormPageTable(Bytes package, std::span<const FormOutline> forms, std::span<const PageId> pages);

  // Both answer the top page for what is not listed.
  PageId GetFormPageId(EFI_FORM_ID form) const;
  PageId ParentOf(PageId page) const;

 private:
  struct Row {
    PageId parent;
    PageId page = kTopPage;  // Until its form is met.
  };

  Row& RowOf(EFI_FORM_ID form, PageId parent_if_new);
  void BreakCycles(PageId first_page);

  std::vector<Row> rows_;  // In the order in which the forms are first named.
  std::map<EFI_FORM_ID, size_t> row_of_form_;
  std::map<PageId, PageId> parents_;
};

#include "gui/menu/engine_pages.h"

#include "engine/forms/question_options.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "gui/pages/advanced_frame.h"

namespace {

// A page without a form set record counts as one of every form set.
bool IsOfFormSet(const PAGE_INFO& page, const EFI_GUID& formset) {
  return page.formset_index >= gSetupData.formsets.size() || gSetupData.formsets[page.formset_index].guid == formset;
}

std::u16string PageTitle(const PAGE_INFO& page) {
  return GetHiiString(page.hii_handle, page.title_id).value_or(std::u16string());
}

// Pages under these have no path above them.
constexpr PageId kFirstTabPage = 1;

std::u16string PathTitle(PageId id, size_t depth) {
  const PAGE_INFO* page = GetPageInfo(id);
  if (id == kTopPage || !page) return {};
  if (page->parent_id != kTopPage && page->parent_id != kFirstTabPage) {
    // From the favourites the path goes only as far back as the user came. Parents come from other drivers' forms,
    // which may name each other: no path is longer than the list of pages.
    if (gFavoritesNavigation && depth >= gBackHistoryDepth) return PageTitle(*page);
    if (depth >= gSetupData.pages.size()) return PageTitle(*page);
    const PageId parent = page->parent_id;
    const std::u16string own = PageTitle(*page);
    return PathTitle(parent, depth + 1) + u"\\" + own;
  }
  if (gFavoritesNavigation) {
    if (const PAGE_INFO* favorites = FindPageByFormId(kFavoritesFormId)) return PageTitle(*favorites);
  }
  return PageTitle(*page);
}

}  // namespace

PAGE_INFO* FindPageByFormSet(EFI_FORM_ID form_id, const EFI_GUID& formset) {
  for (PAGE_INFO& page : gSetupData.pages) {
    if (page.IsLive() && page.form_id == form_id && IsOfFormSet(page, formset)) return &page;
  }
  return nullptr;
}

PAGE_INFO* FindPageByFormId(EFI_FORM_ID form_id) { return FindPageByFormSet(form_id, kMainSetupFormsetGuid); }

void BuildOptionList(MENU_ITEM& item) {
  item.options.reset();
  if (!item.control) return;
  IfrOptionList found = GetIfrOptionList(*item.control);
  OPTION_LIST list{.package = found.package};
  list.entries.reserve(found.options.size());
  for (const IfrOption& option : found.options) list.entries.push_back({option.text_id, option.value});
  item.options = std::move(list);
}

std::u16string BuildPagePathTitle(PageId page) { return PathTitle(page, 1); }

#include "engine/forms/top_page.h"

#include "engine/setup_data.h"
#include "platform/variables/board_forms.h"

namespace {

std::vector<ControlPtr>& TopEntries() { return gSetupData.pages[kTopPage].controls; }

// Gives an entry an opcode, for those who read its texts from there.
void SetEntryTexts(CONTROL_INFO& entry, EFI_STRING_ID prompt, EFI_STRING_ID help) {
  const EFI_IFR_REF ref{.Header = {.OpCode = IfrOp::Ref, .Length = sizeof(ref)},
                        .Question = {.Header = {prompt, help}}};
  entry.ifr = std::make_shared<const Buffer>(ByteWriter().Write(EFI_HII_PACKAGE_HEADER{}).Write(ref).Finish());
  entry.opcode_offset = sizeof(EFI_HII_PACKAGE_HEADER);
}

}  // namespace

void BindTopPage(const HII_FORMSET_ENTRY* (*find_formset)(const PAGE_INFO& built)) {
  // The build-time entries name their opcodes as in a package of one link for each root page that is present.
  size_t ref_offset = kFormsetOffset + sizeof(EFI_IFR_FORM_SET);
  for (const PAGE_INFO& built : BuildTimeSetupData().pages) {
    const HII_FORMSET_ENTRY* formset = built.parent_id == kTopPage ? find_formset(built) : nullptr;
    if (!formset) continue;
    for (const ControlPtr& entry : TopEntries()) {
      const bool leads_there = entry->opcode_offset == ref_offset;
      entry->flags &= ~CONTROL_FLAG_USABLE;
      if (leads_there) SetEntryTexts(*entry, formset->outline.title_id, formset->outline.help_id);
      if (leads_there || entry->type == CONTROL_TYPE_NONE) entry->hii_handle = formset->hii_handle;
    }
    ref_offset += sizeof(EFI_IFR_REF);
  }
}

void AddTopEntry(EFI_HII_HANDLE hii_handle, PageId destination) {
  TopEntries().push_back(std::make_shared<CONTROL_INFO>(CONTROL_INFO{.hii_handle = hii_handle,
                                                                     .type = CONTROL_TYPE_SUBMENU,
                                                                     .flags = CONTROL_FLAG_USABLE,
                                                                     .destination = destination}));
}

void AddTopEntryIfListed(const PAGE_INFO& page) {
  if (!page.IsLive() || gSetupData.formsets[page.formset_index].guid != kBoardFormsetGuid) return;
  if (std::ranges::count(board_form::kTabs, page.form_id) == 0) return;
  AddTopEntry(page.hii_handle, page.id);
  SetEntryTexts(*TopEntries().back(), page.title_id, 0);
}

void RemoveTopEntries(EFI_HII_HANDLE hii_handle) {
  std::erase_if(TopEntries(), [hii_handle](const ControlPtr& entry) { return entry->hii_handle == hii_handle; });
}

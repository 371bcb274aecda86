// The engine's pages as the graphical setup finds them, the options of its one-ofs and the title paths of its pages.
#pragma once

#include <string>

#include "gui/menu/menu_types.h"

// The form set of the board's own setup pages.
inline constexpr EFI_GUID kMainSetupFormsetGuid = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");

// Forms of the main setup form set that the graphical setup treats on its own.
inline constexpr EFI_FORM_ID kFavoritesFormId = 10003;

// The first live page of the main setup form set (or of no form set) with that form id; null when there is none.
PAGE_INFO* FindPageByFormId(EFI_FORM_ID form_id);
// The first live page with that form id whose form set is `formset` (or that has no form set).
PAGE_INFO* FindPageByFormSet(EFI_FORM_ID form_id, const EFI_GUID& formset);

// Builds the item's option list afresh from its control's options.
void BuildOptionList(MENU_ITEM& item);

// The titles from the top down to the page, joined by '\'; empty for the top page.
std::u16string BuildPagePathTitle(PageId page);

// The engine's top page, which has an entry for each form set and for each tab of the board's setup.
#pragma once

#include "engine/forms/merge.h"

// Binds the build-time entries to the form sets of the build-time root pages, which `find_formset` looks up.
void BindTopPage(const HII_FORMSET_ENTRY* (*find_formset)(const PAGE_INFO& built));

void AddTopEntry(EFI_HII_HANDLE hii_handle, PageId destination);
void AddTopEntryIfListed(const PAGE_INFO& page);
void RemoveTopEntries(EFI_HII_HANDLE hii_handle);

// Merging the form packages of the HII database into the setup data.
//
// A form set that is as the build saw it keeps its build-time pages, which only need binding; any other is parsed. The
// ids of the build-time pages never move.
#pragma once

#include "engine/forms/form_package.h"

struct HII_FORMSET_ENTRY {
  EFI_HII_HANDLE hii_handle;
  std::shared_ptr<const Buffer> package;
  FormsetOutline outline;
};

// The form sets that the tables hold, in the order in which they came.
inline std::vector<HII_FORMSET_ENTRY> gHiiFormsetTable;

// Undoes any earlier merge first. From here on changes of the HII database are queued (see package_changes.h).
EFI_STATUS InitHiiSetupData();

// Closes the refresh events, sends every callback control the form-close callback, and lets go of the form sets.
void CloseForms();

// Nothing unless the first form package of that list holds a whole form set.
std::optional<HII_FORMSET_ENTRY> ExportFormPackage(EFI_HII_HANDLE hii_handle);

// Parses a form set into the tables in use. An error means that it offers the user nothing, or only a part.
EFI_STATUS MergeFormset(const HII_FORMSET_ENTRY& entry);

// Empties the pages whose slots no form has taken again.
void EmptyRemovedPages();

// The number of form sets that came while the setup ran. The board's forms see it as a variable.
UINT64 DynamicPageCount();
void SetDynamicPageCount(UINT64 count);

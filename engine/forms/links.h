// Links that may lead out of their own form set, and so can only be followed once all form sets are in the tables.
#pragma once

#include <optional>

#include "engine/records.h"

std::optional<PageId> FindPageByFormsetAndForm(const EFI_GUID& formset, EFI_FORM_ID form);

void ResolveRefDestinations();

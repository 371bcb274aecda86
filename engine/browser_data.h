// Changing a variable store while a form browser is editing it.
#pragma once

#include "platform/bytes.h"

// Replaces the browser's working copy of the store with `value`.
EFI_STATUS SetBrowserData(Bytes value, const EFI_GUID& store_guid, const CHAR16* store_name);

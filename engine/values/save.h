// Between the working cache and storage: saving it, going back to what is stored, and loading defaults into it.
#pragma once

#include "engine/variables/cache.h"

// The user has saved during this run of the setup, so a reset that was needed stays needed after a discard.
inline bool gValuesSaved = false;

// EFI_ABORTED when a form forbids it, which the user has then been told. A failed write does not stop the others: its
// value stays in the working cache, gValuesChanged is set, and the first such error is returned.
EFI_STATUS SaveAllValues();

void DiscardChanges();

// `defaults` is gOptimalDefaults or gManufacturingDefaults. The language and the passwords stay as they are.
void LoadDefaultValues(const VariableCache& defaults);

// Building the two default caches. Each variable starts from its stored value; the defaults of its questions go over
// that, and the board's default stores over those.
#pragma once

#include "engine/variables/cache.h"

// The language as it was stored when the default caches were built. The language is written at once, so this is what a
// discard goes back to.
extern Buffer gStoredLanguageValue;

EFI_STATUS BuildDefaultCaches();

// Merges the forms, then builds all three caches, and repairs engine settings that are missing or too short.
EFI_STATUS ReloadSetupData();

// Takes in a form set that was merged while the setup runs: its pages, and the variables from `old_count` on.
void GrowVariableCaches(EFI_HII_HANDLE hii_handle, VariableIndex old_count);

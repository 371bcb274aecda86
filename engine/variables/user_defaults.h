// The user's own defaults: a copy of the working cache, packed into one variable.
#pragma once

#include <string>
#include <vector>

#include "engine/setup_data.h"

// One record of the PACKED_VARIABLES value.
struct PackedVariable {
  VariableIndex index;  // When it was saved; the list may have changed since.
  EFI_GUID guid;
  std::u16string name;
  Buffer value;
};

// The records up to the first one that does not fit.
std::vector<PackedVariable> ParsePackedVariables(Bytes packed);

EFI_STATUS SaveUserDefaults();

// Restores into the working cache everything but the passwords.
void LoadUserDefaults();

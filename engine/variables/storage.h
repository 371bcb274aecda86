// Where a setup variable is kept: in a plain UEFI variable, or in a store that its driver serves through config
// routing.
#pragma once

#include "engine/setup_data.h"

inline bool IsPlainEfiVariable(VariableIndex index, const VARIABLE_INFO& info) {
  return (info.flags & VARIABLE_FLAG_PLAIN) || IsAmong(index, kAlwaysPlainVariables);
}

// The whole stored value; empty when there is none.
Buffer ReadFromStorage(VariableIndex index);

// Replaces the stored value and leaves the caches alone. For a read-only variable it does nothing, successfully.
EFI_STATUS WriteToStorage(VariableIndex index, Bytes value);

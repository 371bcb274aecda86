// The stored form of the setup data: a header of offsets, then the tables. The build writes it, the engine reads it.
#pragma once

#include "engine/setup_data.h"

// What build-time pages and controls carry in place of an HII handle, unless they are empty.
inline const EFI_HII_HANDLE kPlaceholderHandle = reinterpret_cast<EFI_HII_HANDLE>(1);

// Nothing when a table or a record does not lie within the blob.
std::optional<SETUP_DATA> ParseSetupData(Bytes blob);

// Handles become placeholders, and controls keep only the offsets of their opcodes.
Buffer SerializeSetupData(const SETUP_DATA& data);

// The VARIABLE_LIST table alone: a count, the offsets, the records.
Buffer SerializeVariableList(const std::deque<VARIABLE_INFO>& variables);

// Reading and writing the stores that other drivers own and serve through configuration strings.
#pragma once

#include <optional>
#include <string>

#include "engine/records.h"

// The header by which config routing finds the store's driver.
EFI_STATUS BuildConfigHdr(const VARIABLE_INFO& info, std::u16string& header);

// Exactly `width` bytes from `offset` of a buffer store, or of the value of a name/value store.
std::optional<Buffer> ExtractVariableConfig(const VARIABLE_INFO& info, size_t offset, size_t width);

// Writes the whole store.
EFI_STATUS RouteVariableConfig(const VARIABLE_INFO& info, Bytes value);

// Routes the configuration string of an action question, if it has one.
EFI_STATUS RouteActionConfig(const CONTROL_INFO& control);

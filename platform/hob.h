// The hand-off blocks that the early firmware left in the configuration table.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hob.h"

// The blocks of one type in list order, each with its header; none without a list.
std::vector<Bytes> FindHobs(UINT16 type);

// The data that follows the name of the first block named `name`.
std::optional<Bytes> FindGuidHob(const EFI_GUID& name);

// BOOT_WITH_FULL_CONFIGURATION when the firmware does not say.
EFI_BOOT_MODE GetBootMode();

// The names of the boot options, kept apart from the widgets' types, whose names the boot lists share.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/base.h"

// Nothing when there is no Boot#### option of that number.
std::optional<std::u16string> BootOptionName(UINT16 number);

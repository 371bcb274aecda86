// The board's data and hooks that the pages reach.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/hii.h"

// The board's text for the indicator `mark` beside the control with that prompt; nothing when it shows none.
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID prompt_id, UINT8 mark);

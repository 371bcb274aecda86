// The date and time page.
#pragma once

#include "platform/uefi/system_table.h"

// The date and time as the user edits them.
inline EFI_TIME gEditedTime{};

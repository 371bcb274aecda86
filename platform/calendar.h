// Calendar arithmetic.
#pragma once

#include "platform/uefi/system_table.h"

// 0 is Sunday.
unsigned GetDayOfWeek(const EFI_TIME& date);

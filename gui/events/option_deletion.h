// Deleting a boot or driver option from the setup pages. Apart from the widgets' types, whose names the boot lists
// share.
#pragma once

#include "platform/variables/variable_list.h"

// Deletes the option of that number from the boot list (var::kDeleteBootOption) or the driver list
// (var::kDeleteDriverOption).
void DeleteListedOption(VariableIndex list, UINT16 number);

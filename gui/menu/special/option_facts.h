// What the special rows need to know of the boot and driver options. Kept apart from the menu tree's types, whose
// names the option lists share.
#pragma once

#include <optional>
#include <string>

#include "platform/variables/variable_list.h"

// Whether the i-th item of the list that `counted` counts stands for an option hidden from the user.
bool IsHiddenListItem(VariableIndex counted, size_t i);

// The title of the page of the n-th legacy group that is not hidden; nothing when there are fewer.
std::optional<std::u16string> BbsGroupPrompt(size_t n);

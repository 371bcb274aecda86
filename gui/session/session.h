// Entering and leaving the graphical setup.
#pragma once

#include <string>
#include <vector>

#include "platform/bytes.h"

// The display language as it was at the first entry into the graphical setup; empty until then.
inline std::string gSessionLanguage;

// A copy of every entry of the working cache, by variable index, taken at the first entry.
inline std::vector<Buffer> gSessionStartValues;

// The user leaves without saving: the language goes back to the one of the first entry.
void LeaveGraphicalSession();

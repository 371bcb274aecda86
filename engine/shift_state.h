// Comparing the modifier keys of a key press with those that a hot key asks for.
#pragma once

#include "platform/uefi/base.h"

// The "valid" bit is ignored. Where `expected` holds both the left and the right key of a pair, either will do.
bool MatchShiftState(UINT32 actual, UINT32 expected);

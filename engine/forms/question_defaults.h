// The default values that a question's opcodes state.
#pragma once

#include "engine/records.h"

// Sets the control's two defaults and its list of defaults, and flags it when one of them has to be computed.
void ReadQuestionDefaults(CONTROL_INFO& control);

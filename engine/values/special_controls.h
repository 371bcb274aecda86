// Special controls: templates that the setup expands into a list known only at run time, such as the boot options. A
// form marks one by a condition that tests a special variable.
#pragma once

#include "engine/records.h"

// The variable of the question that the outermost condition compares; 0 when it compares none.
VariableIndex GetConditionQuestionVariable(const CONTROL_INFO& control);

struct SpecialCondition {
  SPECIAL_VARIABLE* variable = nullptr;  // Null for a control that is not special.
  VariableIndex index = 0;               // Of the variable that is compared.
  Bytes comparison;                      // The opcode that does so.
};

// The first of the conditions in front of the control that tests a special variable.
SpecialCondition FindSpecialConditionVariable(const CONTROL_INFO& control);

inline constexpr UINT16 kNoSpecialValue = 0xFFFE;

// The value with which that condition compares.
UINT16 GetSpecialConditionValue(const CONTROL_INFO& control, SPECIAL_VARIABLE** variable = nullptr);

// Gives the control a private copy of its conditions and its own opcode, followed by `scope` in place of the options
// that it had. Returns the copied opcode, to be patched; empty for a control without one.
MutableBytes GrowControlIfrCopy(CONTROL_INFO& control, Bytes scope);

// Evaluates the postfix expressions of conditions, rules and Value opcodes.
//
// Expressions come from other drivers, so an evaluation is bounded in time, memory and depth, and fails beyond that.
#pragma once

#include "engine/expressions/value.h"

// Evaluates the expression behind the condition or Value opcode at `offset` of the control's `ifr`, up to the first
// opcode that is no operator. Questions are looked up from the control's page. For any other opcode at `offset` the
// result is 0.
EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, size_t offset, IFR_STACK_VALUE& result);

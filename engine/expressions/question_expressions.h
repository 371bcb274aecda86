// The expressions inside a question of a standard form map, which move its value to and from other storage.
//
// They have a smaller and more lenient language than conditions: an opcode that is unknown, or lacks its operands, is
// passed over.
#pragma once

#include "engine/expressions/value.h"

// Runs the question's Read, Write and default expressions. The result of a Write becomes the question's value.
void RunQuestionExpressions(const CONTROL_INFO& question);

// The expression is the first opcode of `opcodes` with its scope. Without a result it is undefined.
IFR_STACK_VALUE EvaluateQuestionExpression(Bytes opcodes, const CONTROL_INFO& question);

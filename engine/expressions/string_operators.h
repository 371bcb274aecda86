// The operators that take texts apart, build them and convert to and from them. Each pops its operands and returns its
// result; an error goes to the stack.
#pragma once

#include "engine/expressions/operand_stack.h"

IFR_STACK_VALUE IfrToString(OperandStack& stack, UINT8 format);
IFR_STACK_VALUE IfrToUint(OperandStack& stack);
IFR_STACK_VALUE IfrToBoolean(OperandStack& stack);
// `op` is ToLower or ToUpper.
IFR_STACK_VALUE IfrChangeCase(OperandStack& stack, IfrOp op);
IFR_STACK_VALUE IfrLength(OperandStack& stack);
IFR_STACK_VALUE IfrCatenate(OperandStack& stack);
IFR_STACK_VALUE IfrMatch(OperandStack& stack);
IFR_STACK_VALUE IfrFind(OperandStack& stack, UINT8 format);
IFR_STACK_VALUE IfrMid(OperandStack& stack);
IFR_STACK_VALUE IfrToken(OperandStack& stack);
IFR_STACK_VALUE IfrSpan(OperandStack& stack, UINT8 flags);

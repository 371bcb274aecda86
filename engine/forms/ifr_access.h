// What a statement's opcode says about it, so that nobody else decodes opcode layouts. An opcode that is missing, cut
// short or of another kind answers 0.
#pragma once

#include "engine/records.h"

// What GetIfrVarOffset answers for a question that has no storage.
inline constexpr UINT16 kNoVarOffset = 0xFFFF;

// The bytes that a question takes in its variable. An ordered list answers 0: its width depends on its options.
UINT16 GetIfrStorageWidth(Bytes opcode);

// Where a question's value lies in its variable. In a name/value store the value is the whole variable.
UINT16 GetIfrVarOffset(const CONTROL_INFO& control);

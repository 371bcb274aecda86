// What a statement's opcode says about it, so that nobody else decodes opcode layouts. An opcode that is missing, cut
// short or of another kind answers 0. The options of a question are in question_options.h.
#pragma once

#include <optional>

#include "engine/records.h"

// What GetIfrVarOffset answers for a question that has no storage.
inline constexpr UINT16 kNoVarOffset = 0xFFFF;

// Of a question; a text has only its help here.
EFI_STRING_ID GetIfrPromptId(Bytes opcode);
EFI_STRING_ID GetIfrHelpId(Bytes opcode);

// Of a form set, a form or a subtitle.
EFI_STRING_ID GetIfrTitleId(Bytes opcode);

// The limits of a number, or of the length of a string or password.
UINT64 GetIfrMinimum(Bytes opcode);
UINT64 GetIfrMaximum(Bytes opcode);
UINT64 GetIfrStep(Bytes opcode);

// The bytes that a question takes in its variable. An ordered list answers 0: its width depends on its options.
UINT16 GetIfrStorageWidth(Bytes opcode);

// The same for a question of any kind, an ordered list included.
size_t GetIfrQuestionWidth(Bytes opcode);

// Where a question's value lies in its variable. In a name/value store the value is the whole variable.
UINT16 GetIfrVarOffset(const CONTROL_INFO& control);

// The value that the last SuppressIf in front of a control compares a question with. Forms mark controls that way.
// Nothing unless the control's outermost condition is a SuppressIf too.
std::optional<UINT16> GetSuppressIfValue(const CONTROL_INFO& control);

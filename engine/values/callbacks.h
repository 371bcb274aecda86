// Telling a driver about its questions. It may change or refuse a value, and ask for an action such as a submit.
//
// A change by the user goes: SaveControlOldValue, SetVariableValue, CallControlCallback with CALLBACK_ACTION_CHANGE.
#pragma once

#include <string_view>

#include "engine/records.h"
#include "platform/uefi/hii_config.h"

enum CALLBACK_ACTION : UINT16 {
  CALLBACK_ACTION_CHANGE = 1,  // "Changing" and, if the driver agrees, "changed".
  CALLBACK_ACTION_RETRIEVE = 2,
  CALLBACK_ACTION_FORM_OPEN = 3,
  CALLBACK_ACTION_FORM_CLOSE = 4,
  CALLBACK_ACTION_DEFAULT_STANDARD = 0x1000,
  CALLBACK_ACTION_DEFAULT_MANUFACTURING = 0x1001,
};

// Notes the value that stands if the driver refuses the change. Null forgets it.
void SaveControlOldValue(const CONTROL_INFO* control);

// Notes a password as it was typed, which is how the driver gets it.
void SaveControlOldString(const CONTROL_INFO& control, std::u16string_view typed);

// Passes the question's value to its driver and stores what comes back. It uses up both notes.
EFI_STATUS CallControlCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question, CALLBACK_ACTION action);

// The same for every question with a callback, whatever each answers.
void BroadcastControlCallback(CALLBACK_ACTION action);

// Has the driver of an action question bring its prompt up to date.
EFI_STATUS CallActionPromptCallback(const CONTROL_INFO& control, EFI_QUESTION_ID question);

// A bare "changed" with a 64-bit value. What the driver asks for in return is not carried out.
EFI_STATUS NotifyQuestionChanged(EFI_HII_HANDLE hii_handle, EFI_QUESTION_ID question, UINT64 value);

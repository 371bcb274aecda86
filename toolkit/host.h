// What the toolkit needs from the layers above it.
#pragma once

#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/base.h"

KeyAction ActionOfKey(const KEY_RECORD& key);

// The main loop calls these between handlers, where pages and forms can safely be replaced.
void ShowPendingPage();
void ApplyFormChanges();

// Every choice that a drop-down list makes passes here first, and the setup keeps it as its option choice. True when
// a modal option dialog waits for it: the list then ends the dialog's loop instead of telling its owner.
bool TakeOptionChoice(UINT16 index);

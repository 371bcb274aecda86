// What the toolkit needs from the layers above it.
#pragma once

#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/base.h"

KeyAction ActionOfKey(const KEY_RECORD& key);

// The main loop calls these between handlers, where pages and forms can safely be replaced.
void ShowPendingPage();
void ApplyFormChanges();

// A drop-down list's choice. True when a modal option dialog waits for one: it keeps the index, and the list ends the
// dialog's loop instead of telling its owner.
bool TakeOptionChoice(UINT16 index);

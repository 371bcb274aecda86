// What the toolkit needs from the layers above it.
#pragma once

#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"

KeyAction ActionOfKey(const KEY_RECORD& key);

// The main loop calls these between handlers, where pages and forms can safely be replaced.
void ShowPendingPage();
void ApplyFormChanges();

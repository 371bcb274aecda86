// What the toolkit needs from the layers above it.
#pragma once

#include <string>

#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/hii.h"

KeyAction ActionOfKey(const KEY_RECORD& key);

// The main loop calls these between handlers, where pages and forms can safely be replaced.
void ShowPendingPage();
void ApplyFormChanges();

// One of our own texts (resources/string_ids.h) in the display language; empty when it cannot be had.
std::u16string ToolkitText(EFI_STRING_ID id);

// What the toolkit needs from the layers above it.
#pragma once

#include <string>

#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/system_table.h"

KeyAction ActionOfKey(const KEY_RECORD& key);

// The main loop calls these between handlers, where pages and forms can safely be replaced.
void ShowPendingPage();
void ApplyFormChanges();

// One of the product's own texts (resources/string_ids.h) in the display language; empty when there is none.
std::u16string ToolkitText(EFI_STRING_ID id);

// 0 is Sunday.
unsigned DayOfWeek(const EFI_TIME& date);

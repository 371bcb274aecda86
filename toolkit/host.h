// What the toolkit needs from the layers above it.
#pragma once

#include <string>

#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"
#include "platform/protocols/onscreen_keyboard.h"
#include "platform/uefi/base.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/system_table.h"

KeyAction ActionOfKey(const KEY_RECORD& key);

// The main loop calls this between handlers, where forms can safely be replaced.
void ApplyFormChanges();

// The graphical setup's pages and dialogs, as edit widgets reach them. A page is the setup's own; an item is the user
// data that the setup gave the widget.
struct MENU_NODE;
MENU_NODE* GetShownPage();
void ShowPage(MENU_NODE* page, uintptr_t item);
// Returns when the user has closed the box with its Ok button.
void ShowMessageBox(EFI_STRING_ID title, EFI_STRING_ID text);
// Shows the shared message-box page, which hands `result` to its handler, and returns at once.
void ShowMessagePage(EFI_STRING_ID title, EFI_STRING_ID text, uint32_t result);
// Whether the item behind a password box takes the password when the user presses Enter.
bool TakesPasswordOnEnter(uintptr_t item);

// The on-screen keyboard, while the setup holds one.
enum class KeyboardInput : uint32_t { Any, Decimal, Hexadecimal, Text };
void StartOnScreenKeyboard(KeyboardInput input);
void StopOnScreenKeyboard();
ONSCREEN_KEYBOARD_PROTOCOL* GetOnScreenKeyboard();

// Every choice that a drop-down list makes passes here first, and the setup keeps it as its option choice. True when
// a modal option dialog waits for it: the list then ends the dialog's loop instead of telling its owner.
bool TakeOptionChoice(UINT16 index);

// One of the product's own texts (resources/string_ids.h) in the display language; empty when there is none.
std::u16string ToolkitText(EFI_STRING_ID id);

// 0 is Sunday.
unsigned DayOfWeek(const EFI_TIME& date);

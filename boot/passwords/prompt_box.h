// The box in which passwords are typed at power-on. The POST user-interface provider takes each of these over.
//
// They may run at callback priority, so they poll the keyboard and never wait for an event.
#pragma once

#include <span>

#include "platform/uefi/hii.h"

// Where the entry field starts.
struct FieldPosition {
  UINTN column = 0;
  UINTN row = 0;
};

// Clears the screen and draws a box for a field of `width` cells. Strings are those of the engine's package.
FieldPosition DrawPasswordPromptBox(EFI_STRING_ID title, size_t width);

// Reads printable ASCII into `buffer`, whose last element stays a terminator. EFI_ABORTED for Esc.
EFI_STATUS ReadPasswordKeys(std::span<CHAR16> buffer, FieldPosition at);

enum class WaitForEnter : bool { No, Yes };

// Shows a message in place of the field. After a wait it is erased again.
void ShowPasswordErrorBox(size_t width, EFI_STRING_ID message, FieldPosition at, WaitForEnter wait);

// Drops the keys that were struck before a prompt, after the hot keys among them have had their effect.
void SettleKeyboard();

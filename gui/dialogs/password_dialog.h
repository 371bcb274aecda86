// The password dialog of a PASSWORD question: the current password (only when one is installed), the new one and its
// confirmation. Ok checks what was typed and stores the new password, or says why not.
#pragma once

#include "gui/menu/menu_types.h"

inline MENU_NODE* gPasswordPage = nullptr;

// Whether the question edited in the dialog has a password.
inline UINT8 gPasswordInstalled = 0;

enum class PasswordResult : UINT64 {
  Accepted = 1,
  ClearRequested = 2,  // The right current password and no new one.
  InvalidEntry = 3,
  WrongCurrent = 4,
};
inline PasswordResult gPasswordResult = PasswordResult::InvalidEntry;

// Binds the dialog's rows to the PASSWORD question of `control_item`; the current-password row is offered only when
// the question has a password.
void PreparePasswordDialog(MENU_NODE& root, const MENU_ITEM& control_item);

// A key typed in one of the rows bound to `item`: `action` 12 (Backspace) takes the last character away, any other
// adds `key` unless the row is full.
void ApplyPasswordKey(MENU_NODE& root, MENU_ITEM& item, CHAR16 key, UINT32 action);

// Checks the three rows of the dialog at `node` and, when they are acceptable, stores the new password. Sets
// gPasswordResult; EFI_OUT_OF_RESOURCES when the rows cannot be read.
EFI_STATUS ValidatePasswordEntry(MENU_NODE& node, MENU_ITEM& item);
// Forgets what was typed in the rows.
void ClearPasswordEntries(MENU_NODE& node);

void BuildPasswordPage();

void OnPasswordDialogOk(MENU_ITEM& item, const Value* data);
void OnPasswordDialogCancel(MENU_ITEM& item, const Value* data);

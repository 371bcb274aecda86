// The password dialog: the current password and the new one twice, for the password question it was prepared for.
#pragma once

#include "gui/menu/menu_types.h"

inline MENU_NODE* gPasswordPage = nullptr;

// The node key of the current-password row's edit box.
inline constexpr UINT32 kCurrentPasswordKey = 8199;

void PreparePasswordDialog(MENU_NODE& root, MENU_ITEM& control_item);
// Forgets what was typed into the three rows.
void ClearPasswordEntries(MENU_NODE& root);

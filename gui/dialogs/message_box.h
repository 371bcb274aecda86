// The shared message-box page: a title, a text and two buttons over whatever page the user is on.
#pragma once

#include <array>

#include "gui/menu/menu_types.h"
#include "platform/protocols/setup_variable_access.h"

// The standard messages of the setup, by row.
extern const std::array<MESSAGE_DESCRIPTOR, 14> gMessageDescriptors;

inline MENU_NODE* gMessageBoxPage = nullptr;

// 1 while a dialog call runs its modal loop; the buttons end the loop only then.
inline bool gModalDialogActive = false;
// 1 when a box opens, 0 after Ok or Yes, 1 after Cancel or No.
inline UINT32 gMessageBoxResult = 1;

// Puts the message into the page and `result` into both button items. It does not show the page.
void FillMessageBoxPage(const MESSAGE_DESCRIPTOR& descriptor, UINT32 result);

// The modal box: type 1 has a single Ok button, type 3 Yes and No, any other Ok and Cancel.
UINT32 ShowMessageBox(const MESSAGE_DESCRIPTOR& descriptor, UINT32 type);
// The same with a text of the caller's; `result` may be null.
EFI_STATUS ShowMessageBoxText(EFI_STRING_ID title, const CHAR16* text, UINT32 type, UINT8* result);

// The result code that FillMessageBoxPage stored in one of the box's button items; 0 for any other item.
UINT32 MessageBoxResultOf(const MENU_ITEM& button);

// What these pages reach in parts of the setup that are built beside them: the message box, the session entry and the
// advanced frame's last tab.
#pragma once

#include <array>

#include "gui/menu/menu_types.h"
#include "platform/protocols/setup_variable_access.h"

// The message box's standard messages; the boot pages ask with the "Save & Exit Setup" one.
extern const std::array<MESSAGE_DESCRIPTOR, 14> gMessageDescriptors;
inline constexpr size_t kSaveAndExitMessageRow = 4;
// Fills the shared message box with a message and the result code that its buttons carry out; does not show it.
void FillMessageBoxPage(const MESSAGE_DESCRIPTOR& descriptor, UINT32 result_code);
// The message box's page; null before it is built.
MENU_NODE* MessageBoxPage();
// A box of texts of the caller's, which waits for its answer.
EFI_STATUS EFIAPI ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* answer);
inline constexpr UINT8 kMessageBoxOkOnly = 1;

// What the message box's Ok does after the boot pages asked: write the edited boot order and go to the front page, or
// only go there.
inline constexpr UINT32 kResultWriteBootOrder = 15;
inline constexpr UINT32 kResultLeaveBootNow = 24;

// Shows the advanced setup again, preparing the engine's data on the first call.
void EnterGraphicalSession();

// The tab of the advanced frame that was selected last; null for none.
MENU_ITEM* LastSelectedTabItem();

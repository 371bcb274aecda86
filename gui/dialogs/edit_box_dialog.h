// The edit-box dialog: a title, a prompt and one line of text to edit, for other drivers through the setup-variable
// access protocol and for the setup's own pages.
#pragma once

#include "gui/menu/menu_types.h"
#include "platform/uefi/hii.h"

inline MENU_NODE* gEditBoxPage = nullptr;

// Asks for a text of at most `maximum_length` characters, starting with what `buffer` holds; `buffer` has room for
// one more, the terminator. A null package shows the setup's own title and prompt. EFI_SUCCESS after Ok,
// EFI_ABORTED after Cancel (the buffer is left as it was), EFI_INVALID_PARAMETER without a buffer: the status lets a
// caller tell an unchanged text from a cancelled one, and callers that expect nothing back may ignore it.
EFI_STATUS RunEditBoxDialog(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, CHAR16* buffer,
                            UINTN maximum_length);

void BuildEditBoxPage();
void FreeEditBoxPage();

void OnEditBoxOk(MENU_ITEM& item, const Value* data);
// The edit's own callback and the Cancel button's.
void CloseEditBoxDialog(MENU_ITEM& item, const Value* data);

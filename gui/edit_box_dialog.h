// The modal edit box that other drivers reach through the setup-variable access protocol.
#pragma once

#include "platform/uefi/hii.h"

// Asks for a text of at most `maximum_length` characters; on Ok it is in `buffer`, which holds one more for the
// terminator. Without a package the box shows its own title and prompt.
EFI_STATUS RunEditBoxDialog(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, CHAR16* buffer,
                            UINTN maximum_length);

// The modal form of prompts and text fields that other drivers show during POST.
#pragma once

#include <span>

#include "platform/protocols/post_services.h"

// Enter on the last field writes all texts back to their items; Esc leaves the items alone and gives EFI_ABORTED.
// EFI_UNSUPPORTED when the form is too large for the screen. A `title` of kInvalidStringId is none.
EFI_STATUS RunTextEntryForm(EFI_HII_HANDLE package, EFI_STRING_ID title, std::span<POST_TEXT_ENTRY_ITEM> items,
                            POST_TEXT_VALIDATOR validator);

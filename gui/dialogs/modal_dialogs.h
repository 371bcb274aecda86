// The modal dialogs: each is a page of its own over the page the user is on, made modal by a nested run of the
// application's loop until one of its buttons ends it. This header holds what they share; the message box, the option
// popup, the progress dialog, the edit box and the password dialog each have a header of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/menu/menu_types.h"
#include "platform/owners.h"
#include "platform/uefi/hii.h"
#include "toolkit/widgets/value.h"

// 1 while a dialog call waits in its nested loop; the dialogs' buttons end the loop only then.
inline UINT8 gModalDialogActive = 0;

// The text of the running edit-box dialog, and the characters that it may hold.
inline std::u16string gEditBoxBuffer;
inline size_t gEditBoxSize = 0;

// The texts of the options that the option popup offers.
std::vector<std::u16string> OfferedOptionTexts();

// The value that the progress dialog's bar shows.
Value ProgressDialogValue();

// Fetches a string, terminated, into a reusable pool buffer of `size` bytes. A null `text` has its size set to 0
// first. A buffer that is too small is replaced by one of the size that the string needs; EFI_OUT_OF_RESOURCES when
// that cannot be had (the old buffer is gone then), EFI_NOT_FOUND when there is no such string.
EFI_STATUS GetHiiStringRealloc(EFI_HII_HANDLE package, EFI_STRING_ID id, UINTN& size, PoolPtr<CHAR16>& text);

// A dialog notes where the focus is on the page under it when it opens over that page, and gives the focus back
// there when it closes, rather than to the page's first control or its tab.
void NoteFocusUnderDialog();
void ShowPageUnderDialog();
// Shows gCurrentPage focused on gCurrentItem, then gives the focus to `noted` when that view still shows within it.
void ShowCurrentPageFocusing(const Weak<CView>& noted);

// Builds every dialog page; called when the graphical setup starts.
void BuildDialogPages();
// Frees them again when it ends.
void FreeDialogPages();

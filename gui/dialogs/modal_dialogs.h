// The modal dialogs: the edit box, the option popup and the progress dialog.
#pragma once

#include <string>
#include <vector>

#include "toolkit/widgets/value.h"

// The text of the edit-box dialog, and the characters that it may hold.
inline std::u16string gEditBoxBuffer;
inline size_t gEditBoxSize = 0;

// The texts of the options that the option popup offers.
std::vector<std::u16string> OfferedOptionTexts();

// The value that the progress dialog's bar shows.
Value ProgressDialogValue();

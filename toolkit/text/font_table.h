// The typefaces that texts are drawn in: the board's font files, or failing those the font inside the driver.
#pragma once

#include <SkTypeface.h>

#include <optional>

#include "platform/uefi/base.h"

// Fills the table afresh. A file that is missing or is no font is left out.
void LoadGuiFonts();
void ReleaseGuiFonts();

// The font from the file `font_id` if that was loaded, else the table's first, else the built-in one.
sk_sp<SkTypeface> ChooseTypeface(const std::optional<EFI_GUID>& font_id);

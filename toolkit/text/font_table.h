// The typefaces that texts are drawn in: the board's font files, or failing those the font inside the driver.
#pragma once

#include <SkTypeface.h>

#include <optional>

#include "platform/uefi/base.h"

// Fills the table afresh with the board's font files; each is read when a text first needs it. A file that is missing
// or is no font is passed over.
void LoadGuiFonts();
void ReleaseGuiFonts();

// The font from the file `font_id` if that loads, else the first of the table that does, else the built-in one.
sk_sp<SkTypeface> ChooseTypeface(const std::optional<EFI_GUID>& font_id);

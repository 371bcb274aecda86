// The bitmaps of the system font.
#pragma once

#include <array>
#include <optional>

#include "tests/sim/hii/database.h"

namespace sim {

struct Glyph {
  bool IsSet(size_t x, size_t y) const { return rows[y] & (0x8000 >> x); }

  size_t width = EFI_GLYPH_WIDTH;
  std::array<uint16_t, EFI_GLYPH_HEIGHT> rows{};  // The highest bit is the leftmost pixel.
};

// From the registered simple-font packages, else from a crude built-in font. Like a firmware's own font, that covers
// Latin-1 and box drawing and nothing else; only its ASCII can be read.
std::optional<Glyph> FindGlyph(const HiiDatabase& database, CHAR16 character);

}  // namespace sim

/*
 * Finds the bitmap of one character. A lookup walks the simple-font packages registered in the HII
 * database first and falls back to shapes drawn from a small table, so a registered glyph also
 * replaces a built-in letter. Both paths fill the same row format, with pixel 0 in bit 15, and a
 * character that neither path knows yields no glyph.
 */
#include "tests/sim/hii/glyphs.h"

namespace sim {
namespace {

// Three dots by five, an octal digit to a row, for the characters from ' ' to '`' and from '{' to '~'.
// clang-format off
constexpr uint16_t kShapes[] = {
    000000, 022202, 055000, 057575, 036236, 051245, 025253, 022000, 012221, 042224, 005250, 002720, 000024, 000700,
    000002, 011244, 075557, 026227, 071747, 071317, 055711, 074717, 074757, 071122, 075757, 075717, 002020, 002024,
    012421, 007070, 042124, 061202, 025743, 025755, 065656, 034443, 065556, 074647, 074644, 034553, 055755, 072227,
    011152, 055655, 044447, 057755, 065555, 025552, 065644, 025573, 065655, 034216, 072222, 055557, 055552, 055775,
    055255, 055222, 071247, 064446, 044211, 031113, 025000, 000007, 042000, 032423, 022222, 062126, 003600};
// clang-format on
constexpr uint16_t kBoxShape = 077777;
constexpr size_t kBaseline = 17;

// A small letter is a squat capital.
Glyph Draw(uint16_t shape, bool small) {
  // A capital is 5 * 3 = 15 pixel rows tall and a small letter 5 * 2 = 10, both standing on the
  // same baseline.
  const size_t dot_height = small ? 2 : 3;
  Glyph glyph;
  for (size_t y = 0; y < 5 * dot_height; ++y) {
    // The lowest octal digit is the bottom row of dots, so y counts upwards from the baseline. For
    // 'L', 044447, y = 0 to 2 read the digit 7 and set rows 16 to 14 to 0x7E00.
    const int dots = shape >> 3 * (y / dot_height);
    glyph.rows[kBaseline - 1 - y] = (dots & 4 ? 0x6000 : 0) | (dots & 2 ? 0x1800 : 0) | (dots & 1 ? 0x0600 : 0);
  }
  return glyph;
}

std::optional<Glyph> BuiltInGlyph(CHAR16 c) {
  if (c >= u' ' && c <= u'`') return Draw(kShapes[c - u' '], false);
  if (c >= u'a' && c <= u'z') return Draw(kShapes[c - u'a' + u'A' - u' '], true);
  // The table leaves out the small letters, so '{' follows '`' at index 65, where 'a' would be.
  if (c >= u'{' && c <= u'~') return Draw(kShapes[c - u'{' + u'a' - u' '], false);
  if ((c >= 0xA0 && c <= 0xFF) || (c >= 0x2500 && c <= 0x25FF)) return Draw(kBoxShape, true);
  return std::nullopt;
}

template <typename Stored>
const Stored* Search(Bytes glyphs, CHAR16 character) {
  const auto* first = reinterpret_cast<const Stored*>(glyphs.data());
  const auto* last = first + glyphs.size() / sizeof(Stored);
  const auto* found = std::find_if(first, last, [=](const Stored& glyph) { return glyph.UnicodeWeight == character; });
  return found == last ? nullptr : found;
}

std::optional<Glyph> PackagedGlyph(Bytes package, CHAR16 character) {
  ByteReader in(package);
  const auto header = in.Read<EFI_HII_SIMPLE_FONT_PACKAGE_HDR>();
  if (header.Header.Type != EFI_HII_PACKAGE_SIMPLE_FONTS) return std::nullopt;
  // Narrow glyphs lie before the wide ones and each Take moves the reader on, so this order must
  // stay.
  const auto* narrow =
      Search<EFI_NARROW_GLYPH>(in.Take(header.NumberOfNarrowGlyphs * sizeof(EFI_NARROW_GLYPH)), character);
  const auto* wide = Search<EFI_WIDE_GLYPH>(in.Take(header.NumberOfWideGlyphs * sizeof(EFI_WIDE_GLYPH)), character);
  if (!narrow && !wide) return std::nullopt;

  // A narrow glyph wins when both exist. Its 8 pixels go to the high byte; a wide one adds its
  // second column as the low byte.
  Glyph glyph{narrow ? EFI_GLYPH_WIDTH : 2 * EFI_GLYPH_WIDTH};
  for (size_t y = 0; y < EFI_GLYPH_HEIGHT; ++y) {
    glyph.rows[y] =
        static_cast<uint16_t>(narrow ? narrow->GlyphCol1[y] << 8 : wide->GlyphCol1[y] << 8 | wide->GlyphCol2[y]);
  }
  return glyph;
}

}  // namespace

std::optional<Glyph> FindGlyph(const HiiDatabase& database, CHAR16 character) {
  for (const PackageList& list : database.Lists()) {
    for (const Buffer& package : list.other_packages) {
      if (const auto glyph = PackagedGlyph(package, character)) return glyph;
    }
  }
  return BuiltInGlyph(character);
}

}  // namespace sim

/*
 * Draws text and single glyphs for the UEFI HII font protocol, with glyphs looked up in the HII
 * database. StringToImage first finds a glyph for each character, then has BreakIntoRows lay them
 * out, and last paints row by row into a bitmap or straight to the screen. GetGlyph paints one
 * glyph into a new image of its size. Glyphs run parallel to the text, so the indexes in a row
 * serve for both.
 */
#include "tests/sim/hii/font.h"

#include "platform/owners.h"
#include "tests/sim/hii/glyphs.h"

namespace sim {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr CHAR16 kReplacementCharacter = 0xFFFD;

// The size of the image that StringToImage allocates when it is given none.
constexpr UINT16 kDefaultWidth = 800;
constexpr UINT16 kDefaultHeight = 600;

struct Colors {
  Pixel foreground{0x98, 0x98, 0x98, 0};
  Pixel background{};
};

// The mask bits ask for the system colour, so a clear bit selects the caller's. Without `look`
// both colours are the system's.
Colors ColorsOf(const EFI_FONT_DISPLAY_INFO* look) {
  Colors colors;
  if (look && !(look->FontInfoMask & EFI_FONT_INFO_SYS_FORE_COLOR)) colors.foreground = look->ForegroundColor;
  if (look && !(look->FontInfoMask & EFI_FONT_INFO_SYS_BACK_COLOR)) colors.background = look->BackgroundColor;
  return colors;
}

EFI_IMAGE_OUTPUT* AllocateImage(UINT16 width, UINT16 height) {
  auto image = AllocatePool<EFI_IMAGE_OUTPUT>(sizeof(EFI_IMAGE_OUTPUT));
  auto pixels = AllocatePool<Pixel>(sizeof(Pixel) * width * height);
  // If just one allocation succeeded, its owner frees it on return.
  if (!image || !pixels) return nullptr;
  *image = {width, height, {pixels.release()}};
  return image.release();
}

// Draws what fits of one glyph.
void Paint(EFI_IMAGE_OUTPUT& image, size_t x, size_t y, const Glyph& glyph, Colors colors, EFI_HII_OUT_FLAGS flags) {
  for (size_t row = 0; row < EFI_GLYPH_HEIGHT && y + row < image.Height; ++row) {
    for (size_t column = 0; column < glyph.width && x + column < image.Width; ++column) {
      const bool set = glyph.IsSet(column, row);
      if (!set && (flags & EFI_HII_OUT_FLAG_TRANSPARENT)) continue;
      Pixel color = set ? colors.foreground : colors.background;
      if (flags & EFI_HII_DIRECT_TO_SCREEN) {
        image.Image.Screen->Blt(image.Image.Screen, &color, EfiBltVideoFill, 0, 0, x + column, y + row, 1, 1, 0);
      } else {
        // Pixels lie row by row: in an image 800 wide, column 3 of row 2 is index 1603.
        image.Image.Bitmap[(y + row) * image.Width + x + column] = color;
      }
    }
  }
}

// Ends a row at each CR and each LF and, when wrapping, before the word that would not fit into `width`.
std::vector<EFI_HII_ROW_INFO> BreakIntoRows(std::u16string_view text, const std::vector<Glyph>& glyphs, size_t width,
                                            EFI_HII_OUT_FLAGS flags) {
  std::vector<EFI_HII_ROW_INFO> rows;
  for (size_t start = 0; start < text.size();) {
    const size_t line_break = flags & EFI_HII_IGNORE_LINE_BREAK ? text.npos : text.find_first_of(u"\r\n", start);
    const size_t line_end = std::min(line_break, text.size());
    size_t end = start;
    // The first glyph is taken whatever its width; otherwise a glyph wider than the row would keep
    // `start` from advancing when wrapping.
    for (size_t used = 0; end < line_end && (end == start || used + glyphs[end].width <= width); ++end)
      used += glyphs[end].width;

    // Skips the line break and, without wrapping, also the rest of a line that was cut at `width`.
    size_t next = line_end + 1;
    if (end < line_end && (flags & EFI_HII_OUT_FLAG_WRAP)) {
      // The blank stays at the end of its row. With glyphs 8 wide and a width of 32, "ab cd" first
      // fits up to 'c'; going back to the blank gives the rows "ab " and "cd". A row without a
      // blank to go back to is split inside the word.
      const size_t blank = text.rfind(u' ', end - 1);
      if (blank != text.npos && blank > start) end = blank + 1;
      next = end;
    }
    // Summed again, as `end` may have moved back.
    size_t used = 0;
    for (size_t i = start; i < end; ++i) used += glyphs[i].width;
    // An empty row is its line break, which has no width.
    rows.push_back({start, std::max(end, start + 1) - 1, EFI_GLYPH_HEIGHT, used, 0});
    start = next;
  }
  return rows;
}

}  // namespace

HiiFont::HiiFont(EFI_HANDLE& handle, const HiiDatabase& database) : database_(database) {
  protocol_.StringToImage = Method<&HiiFont::StringToImage>::Call;
  protocol_.GetGlyph = Method<&HiiFont::GetGlyph>::Call;
  InstallProtocol(handle, protocol_.Interface());
}

// A character without a glyph fails the whole call. An empty text has no rows, and then `rows` receives null.
EFI_STATUS HiiFont::StringToImage(EFI_HII_OUT_FLAGS flags, const CHAR16* text, const EFI_FONT_DISPLAY_INFO* look,
                                  EFI_IMAGE_OUTPUT** output, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows,
                                  UINTN* row_count, UINTN*) {
  if (!text || !output) return EFI_INVALID_PARAMETER;
  if (!*output && (flags & (EFI_HII_OUT_FLAG_CLIP | EFI_HII_DIRECT_TO_SCREEN))) return EFI_INVALID_PARAMETER;
  if (!*output) *output = AllocateImage(kDefaultWidth, kDefaultHeight);
  if (!*output) return EFI_OUT_OF_RESOURCES;
  EFI_IMAGE_OUTPUT& image = **output;
  // With the origin inside the image, the subtractions from its width and height below cannot
  // wrap.
  if (x >= image.Width || y >= image.Height) return EFI_INVALID_PARAMETER;

  std::vector<Glyph> glyphs;
  for (const CHAR16 character : std::u16string_view(text)) {
    auto glyph = FindGlyph(database_, character);
    const bool replace = character != u'\r' && character != u'\n' && !(flags & EFI_HII_IGNORE_IF_NO_GLYPH);
    if (!glyph && replace) glyph = FindGlyph(database_, kReplacementCharacter);
    if (!glyph && replace) return EFI_INVALID_PARAMETER;
    // A line break or ignored character without a glyph gets one of zero width, so that glyph and
    // text indexes stay equal.
    glyphs.push_back(glyph.value_or(Glyph{0}));
  }

  auto laid_out = BreakIntoRows(text, glyphs, image.Width - x, flags);
  // Rounds up, so a last row that fits only in part is kept and Paint cuts it: 10 pixel lines left
  // and rows 19 high give (10 + 18) / 19 = 1.
  laid_out.resize(std::min(laid_out.size(), (image.Height - y + EFI_GLYPH_HEIGHT - 1) / EFI_GLYPH_HEIGHT));
  for (const EFI_HII_ROW_INFO& row : laid_out) {
    for (size_t i = row.StartIndex, left = x; i <= row.EndIndex; left += glyphs[i++].width) {
      Paint(image, left, y, glyphs[i], ColorsOf(look), flags);
    }
    y += row.LineHeight;
  }

  if (row_count) *row_count = laid_out.size();
  if (rows) *rows = laid_out.empty() ? nullptr : CopyToPool<EFI_HII_ROW_INFO>(ElementBytes(laid_out)).release();
  // A null in `rows` is a failure only when there were rows to copy.
  return rows && !*rows && !laid_out.empty() ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

// An unknown character gives a warning, with an image only when some font has the replacement character.
EFI_STATUS HiiFont::GetGlyph(CHAR16 character, const EFI_FONT_DISPLAY_INFO* look, EFI_IMAGE_OUTPUT** output,
                             UINTN* baseline) {
  if (!output || *output) return EFI_INVALID_PARAMETER;
  auto glyph = FindGlyph(database_, character);
  // Settled before the fallback below, which would hide that the character is unknown.
  const EFI_STATUS status = glyph ? EFI_SUCCESS : EFI_WARN_UNKNOWN_GLYPH;
  if (!glyph) glyph = FindGlyph(database_, kReplacementCharacter);
  if (!glyph) return status;

  *output = AllocateImage(static_cast<UINT16>(glyph->width), EFI_GLYPH_HEIGHT);
  if (!*output) return EFI_OUT_OF_RESOURCES;
  // Without the transparent flag every pixel of the new image is written.
  Paint(**output, 0, 0, *glyph, ColorsOf(look), 0);
  if (baseline) *baseline = 0;
  return status;
}

}  // namespace sim

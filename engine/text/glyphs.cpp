#include "engine/text/glyphs.h"

#include "engine/text/hii_strings.h"
#include "platform/owners.h"

namespace {

// In pixels, for every UCS-2 code; 0 where not measured yet.
std::vector<UINT8> gGlyphWidthCache;

struct FontImageDeleter {
  void operator()(EFI_IMAGE_OUTPUT* image) const {
    if (image->Image.Bitmap) gBS->FreePool(image->Image.Bitmap);
    gBS->FreePool(image);
  }
};
using FontImage = std::unique_ptr<EFI_IMAGE_OUTPUT, FontImageDeleter>;

// Nothing when the font service fails. A character without a glyph is as wide as a blank.
std::optional<UINT8> GlyphWidth(char16_t character) {
  if (gGlyphWidthCache.empty()) gGlyphWidthCache.resize(0x10000);
  if (gGlyphWidthCache[character] != 0) return gGlyphWidthCache[character];

  EFI_IMAGE_OUTPUT* image = nullptr;
  if (!gHiiFont || EFI_ERROR(gHiiFont->GetGlyph(gHiiFont, character, nullptr, &image, nullptr))) return std::nullopt;
  const FontImage glyph(image);
  if (!glyph) return character == u' ' ? std::nullopt : GlyphWidth(u' ');
  return gGlyphWidthCache[character] = static_cast<UINT8>(glyph->Width);
}

// The width and height of the first line of `text`, which the font service tells only by drawing it.
EFI_STATUS MeasureLine(const CHAR16* text, const EFI_FONT_DISPLAY_INFO& look, EFI_HII_ROW_INFO& line) {
  EFI_IMAGE_OUTPUT* image = nullptr;
  EFI_HII_ROW_INFO* rows = nullptr;
  UINTN count = 0;
  const EFI_STATUS status =
      gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text, &look, &image, 0, 0, &rows, &count, nullptr);
  if (EFI_ERROR(status)) return status;
  const FontImage image_owner(image);
  const PoolPtr<EFI_HII_ROW_INFO> rows_owner(rows);
  if (!rows || count == 0) return EFI_NOT_FOUND;
  line = rows[0];
  return EFI_SUCCESS;
}

}  // namespace

size_t GetStringDisplayWidth(std::u16string_view text) {
  size_t pixels = 0;
  for (const char16_t character : text) {
    const auto width = GlyphWidth(character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / EFI_GLYPH_WIDTH * kWidthUnitsPerCell;
}

bool IsWideCharacter(char16_t character) { return GlyphWidth(character).value_or(0) >= 2 * EFI_GLYPH_WIDTH; }

void FreeGlyphWidthCache() { gGlyphWidthCache = std::vector<UINT8>(); }

EFI_STATUS RenderStringToImage(const CHAR16* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, std::optional<PixelImage>& image) {
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  const EFI_FONT_DISPLAY_INFO look = {foreground, background,
                                      EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE};
  EFI_HII_ROW_INFO line;
  if (const EFI_STATUS status = MeasureLine(text, look, line); EFI_ERROR(status)) return status;

  PixelImage canvas(line.LineWidth, line.LineHeight);
  EFI_IMAGE_OUTPUT target = {
      static_cast<UINT16>(canvas.width), static_cast<UINT16>(canvas.height), {canvas.pixels.data()}};
  EFI_IMAGE_OUTPUT* output = &target;
  const EFI_STATUS status =
      gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text, &look, &output, 0, 0, nullptr, nullptr, nullptr);
  if (!EFI_ERROR(status)) image = std::move(canvas);
  return status;
}

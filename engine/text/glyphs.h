// Measuring and rendering text in the firmware's system font.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pixel_image.h"

// A narrow glyph is one cell of the text screen wide, a wide glyph two.
inline constexpr size_t kWidthUnitsPerCell = 19;

// In width units. Every character counts; TextCells (text_layout.h) gives the room that a text takes when drawn.
size_t GetStringDisplayWidth(std::u16string_view text);

bool IsWideCharacter(char16_t character);

// Gives the memory of the remembered widths back.
void FreeGlyphWidthCache();

// One line of text as pixels.
EFI_STATUS RenderStringToImage(const CHAR16* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, std::optional<PixelImage>& image);

// Fitting text to the cells of the text screen.
//
// A text may carry colour sequences, ESC [ intensity ; foreground ; background m, which take no room.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/hii.h"

struct ColorEscape {
  // `attribute` with the parts replaced that the sequence gives.
  UINT8 ApplyTo(UINT8 attribute) const;

  size_t length = 0;
  std::optional<unsigned> intensity;
  std::optional<unsigned> foreground;  // 30 to 37
  std::optional<unsigned> background;  // 40 to 47
};

// The colour sequence that `text` starts with, if any.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);

// Also removes sequences whose ESC is spelt out as "\x1b".
std::u16string StripAnsiEscapes(std::u16string_view text);

// The cells that a character takes: none for the narrow and wide markers, two for a wide glyph.
size_t CharacterCells(char16_t character);
size_t TextCells(std::u16string_view text);

// How many leading characters fit into `cells`.
size_t CharsFittingWidth(std::u16string_view text, size_t cells);

// The pieces between CR LF, CR and LF: always one more than there are line ends.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Lines of at most `cells`, broken at blanks where possible. A colour carries over to the following lines.
std::vector<std::u16string> WrapString(std::u16string_view text, size_t cells);

// The cells that a string of a package takes; 0 when there is no such string.
size_t GetHiiStringWidth(EFI_HII_HANDLE package, EFI_STRING_ID id);

// Widths and line breaks of UTF-16 text. Lengths count code units, and a surrogate pair is never split.
#pragma once

#include <SkPaint.h>

#include <string_view>
#include <vector>

struct MeasuredCharacter {
  char32_t code_point;  // As it is shown: a tab, carriage return or line feed is a space.
  size_t start;
  size_t end;
  float advance;
};

std::vector<MeasuredCharacter> MeasureCharacters(std::u16string_view text, const SkPaint& paint);

// In whole pixels.
int MeasureTextWidth(std::u16string_view text, const SkPaint& paint);

// Both give the length of the first line, which is 0 only for an empty text.
// The white space or line feed at a break belongs to the line. A word is split only if it begins the line.
size_t BreakLineWordWrap(std::u16string_view text, const SkPaint& paint, float width);
// The character that reaches `width` stays on the line.
size_t BreakLineCharWrap(std::u16string_view text, const SkPaint& paint, float width);

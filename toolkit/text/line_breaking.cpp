#include "toolkit/text/line_breaking.h"

namespace {

constexpr char16_t kFirstHighSurrogate = 0xD800;
constexpr char16_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kSurrogatesOfAKind = 0x400;
constexpr char32_t kFirstPairedCodePoint = 0x10000;

bool IsSurrogate(char16_t unit, char16_t first) { return unit >= first && unit < first + kSurrogatesOfAKind; }
bool IsWhiteSpace(char32_t character) { return character != 0 && character <= u' '; }

MeasuredCharacter Decode(std::u16string_view text, size_t at) {
  const char16_t unit = text[at];
  if (IsSurrogate(unit, kFirstHighSurrogate) && at + 1 < text.size() && IsSurrogate(text[at + 1], kFirstLowSurrogate)) {
    const char32_t offset = (unit - kFirstHighSurrogate) * kSurrogatesOfAKind + (text[at + 1] - kFirstLowSurrogate);
    return {kFirstPairedCodePoint + offset, at, at + 2, 0};
  }
  const bool blank = unit == u'\t' || unit == u'\r' || unit == u'\n';
  return {blank ? u' ' : unit, at, at + 1, 0};
}

}  // namespace

std::vector<MeasuredCharacter> MeasureCharacters(std::u16string_view text, const SkPaint& paint) {
  std::vector<MeasuredCharacter> characters;
  std::vector<char32_t> code_points;
  for (size_t at = 0; at < text.size(); at = characters.back().end) {
    characters.push_back(Decode(text, at));
    code_points.push_back(characters.back().code_point);
  }

  // Skia's own UTF-16 decoder reads on after an unpaired surrogate. One call takes the glyph cache once.
  SkPaint measuring(paint);
  measuring.setTextEncoding(SkPaint::kUTF32_TextEncoding);
  std::vector<SkScalar> advances(characters.size());
  measuring.getTextWidths(code_points.data(), code_points.size() * sizeof(char32_t), advances.data());
  for (size_t i = 0; i < characters.size(); ++i) characters[i].advance = advances[i];
  return characters;
}

int MeasureTextWidth(std::u16string_view text, const SkPaint& paint) {
  float width = 0;
  for (const auto& character : MeasureCharacters(text, paint)) width += character.advance;
  return static_cast<int>(width);
}

size_t BreakLineWordWrap(std::u16string_view text, const SkPaint& paint, float width) {
  if (const size_t line_feed = text.find(u'\n'); line_feed != text.npos) text = text.substr(0, line_feed + 1);

  float pen = 0;
  size_t word_start = 0;
  bool after_space = true;
  for (const auto& character : MeasureCharacters(text, paint)) {
    const bool space = IsWhiteSpace(character.code_point);
    if (after_space && !space) word_start = character.start;
    after_space = space;
    pen += character.advance;
    if (pen <= width) continue;

    if (space) {
      size_t end = character.end;
      while (end < text.size() && IsWhiteSpace(text[end])) ++end;
      return end;
    }
    if (word_start != 0) return word_start;
    return character.start != 0 ? character.start : character.end;
  }
  return text.size();
}

size_t BreakLineCharWrap(std::u16string_view text, const SkPaint& paint, float width) {
  float pen = 0;
  for (const auto& character : MeasureCharacters(text, paint)) {
    pen += character.advance;
    if (pen >= width) return character.end;
  }
  return text.size();
}

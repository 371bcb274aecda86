#include "engine/text/text_layout.h"

#include "engine/text/glyphs.h"
#include "engine/text/hii_strings.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"

namespace {

constexpr std::u16string_view kEscapeStart = u"\x1B[";
constexpr std::u16string_view kSpeltEscapeStart = u"\\x1b[";
constexpr size_t kMaxEscapeLength = 11;

constexpr unsigned kFirstForegroundCode = 30;
constexpr unsigned kFirstBackgroundCode = 40;
constexpr UINT8 kIntensityBit = 0x08;

// ANSI counts black, red, green, yellow, blue...; UEFI has red and blue the other way round. Unknown codes are black.
UINT8 ColorOfCode(unsigned code, unsigned first_code) {
  constexpr UINT8 kColors[] = {0, 4, 2, 6, 1, 5, 3, 7};
  return code - first_code < std::size(kColors) ? kColors[code - first_code] : 0;
}

// The smallest piece that a text starts with: one character, or a whole colour sequence.
struct Unit {
  size_t length;
  size_t cells;
};

Unit FirstUnit(std::u16string_view text) {
  if (const auto escape = ParseColorEscape(text)) return {escape->length, 0};
  return {1, CharacterCells(text.front())};
}

// Takes the next output line off the front of `rest`.
std::u16string_view TakeLine(std::u16string_view& rest, size_t cells) {
  const size_t fitting = CharsFittingWidth(rest, cells);
  size_t length = std::max<size_t>(fitting, 1);
  size_t dropped = 0;
  if (fitting < rest.size()) {
    const size_t blank = rest.substr(0, fitting).rfind(u' ');
    if (blank != rest.npos && blank != 0) {
      length = blank;
      dropped = 1;
    }
  }
  const auto line = rest.substr(0, length);
  rest.remove_prefix(line.size() + dropped);
  return line;
}

// Empty when `text` has none.
std::u16string_view LastColorEscape(std::u16string_view text) {
  for (size_t at = text.size(); at-- > 0;) {
    if (const auto escape = ParseColorEscape(text.substr(at))) return text.substr(at, escape->length);
  }
  return {};
}

}  // namespace

UINT8 ColorEscape::ApplyTo(UINT8 attribute) const {
  if (background) attribute = (attribute & 0x0F) | ColorOfCode(*background, kFirstBackgroundCode) << 4;
  if (foreground) attribute = (attribute & 0xF0) | ColorOfCode(*foreground, kFirstForegroundCode);
  if (intensity) attribute = (attribute & ~kIntensityBit) | (*intensity != 0 ? kIntensityBit : 0);
  return attribute;
}

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
  if (!text.starts_with(kEscapeStart)) return std::nullopt;
  ColorEscape escape;
  std::optional<unsigned> number;
  size_t separators = 0;
  for (size_t at = kEscapeStart.size(); at < std::min(text.size(), kMaxEscapeLength); ++at) {
    if (IsDigit(text[at])) {
      number = number.value_or(0) * 10 + (text[at] - u'0');
    } else if (text[at] == u';' && separators < 2) {
      (separators++ == 0 ? escape.intensity : escape.foreground) = number;
      number.reset();
    } else if (text[at] == u'm') {
      escape.background = number;
      escape.length = at + 1;
      return escape;
    } else {
      break;
    }
  }
  return std::nullopt;
}

std::u16string StripAnsiEscapes(std::u16string_view text) {
  std::u16string plain;
  for (size_t at = 0; at < text.size(); ++at) {
    const auto rest = text.substr(at);
    const size_t end =
        rest.starts_with(kEscapeStart) || rest.starts_with(kSpeltEscapeStart) ? rest.find(u'm') : rest.npos;
    if (end == rest.npos) {
      plain += rest.front();
    } else {
      at += end;
    }
  }
  return plain;
}

size_t CharacterCells(char16_t character) {
  if (character == NARROW_CHAR || character == WIDE_CHAR) return 0;
  return IsWideCharacter(character) ? 2 : 1;
}

size_t TextCells(std::u16string_view text) {
  size_t cells = 0;
  while (!text.empty()) {
    const Unit unit = FirstUnit(text);
    cells += unit.cells;
    text.remove_prefix(unit.length);
  }
  return cells;
}

size_t CharsFittingWidth(std::u16string_view text, size_t cells) {
  size_t length = 0;
  while (length < text.size()) {
    const Unit unit = FirstUnit(text.substr(length));
    if (unit.cells > cells) break;
    cells -= unit.cells;
    length += unit.length;
  }
  return length;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  for (size_t end; (end = text.find_first_of(u"\r\n")) != text.npos;) {
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + (text.substr(end).starts_with(u"\r\n") ? 2 : 1));
  }
  lines.push_back(text);
  return lines;
}

std::vector<std::u16string> WrapString(std::u16string_view text, size_t cells) {
  auto paragraphs = SplitLines(text);
  if (paragraphs.back().empty()) paragraphs.pop_back();

  std::vector<std::u16string> lines;
  for (std::u16string_view rest : paragraphs) {
    do {
      std::u16string line(TakeLine(rest, cells));
      if (!lines.empty() && !ParseColorEscape(line)) line.insert(0, LastColorEscape(lines.back()));
      lines.push_back(std::move(line));
    } while (!rest.empty());
  }
  return lines;
}

size_t GetHiiStringWidth(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return GetStringDisplayWidth(GetHiiString(package, id).value_or(u"")) / kWidthUnitsPerCell;
}

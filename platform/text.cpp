#include "platform/text.h"

#include <algorithm>

namespace {

template <typename To, typename From, typename Convert>
std::basic_string<To> ConvertEach(std::basic_string_view<From> text, Convert convert) {
  std::basic_string<To> converted(text.size(), To{});
  std::transform(text.begin(), text.end(), converted.begin(), convert);
  return converted;
}

template <typename Char>
bool SameLetters(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](Char x, Char y) { return ToUpper(x) == ToUpper(y); });
}

}  // namespace

std::u16string Widen(std::string_view text) {
  return ConvertEach<char16_t>(text, [](char c) { return Widen(c); });
}

std::string Narrow(std::u16string_view text) {
  return ConvertEach<char>(text, [](char16_t c) { return Narrow(c); });
}

std::u16string Utf16FromBytes(Bytes bytes) {
  ByteReader in(bytes);
  std::u16string text;
  while (const char16_t c = in.U16()) text.push_back(c);
  return text;
}

std::u16string ToUpper(std::u16string_view text) { return ConvertEach<char16_t>(text, ToUpper<char16_t>); }

std::u16string ToLower(std::u16string_view text) { return ConvertEach<char16_t>(text, ToLower<char16_t>); }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) { return SameLetters(a, b); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return SameLetters(a, b); }

std::optional<uint64_t> ParseHex(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char16_t c : text) {
    const auto digit = HexDigitValue(c);
    if (!digit || value > UINT64_MAX / 16) return std::nullopt;
    value = value * 16 + *digit;
  }
  return value;
}

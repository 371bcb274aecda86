// Small helpers for UTF-16 and ASCII text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"

// Each byte becomes one character and back; a character that fits no byte becomes '?'.
constexpr char16_t Widen(char c) { return static_cast<uint8_t>(c); }
constexpr char Narrow(char16_t c) { return c <= 0xFF ? static_cast<char>(c) : '?'; }
std::u16string Widen(std::string_view text);
std::string Narrow(std::u16string_view text);

// The text up to its terminator, but at most `limit` characters. Null is the empty text.
template <typename Char>
constexpr std::basic_string_view<Char> BoundedText(const Char* text, size_t limit = SIZE_MAX) {
  size_t length = 0;
  while (text && length < limit && text[length] != 0) ++length;
  return {text, length};
}

// The text in a fixed-size field, which has no terminator when it is full.
template <typename Char, size_t N>
constexpr std::basic_string_view<Char> FieldText(const Char (&field)[N]) {
  return BoundedText(field, N);
}

// Fills a fixed-size field with as much of `text` as leaves room for a terminator, and zeros.
template <typename Char, size_t N>
constexpr void SetFieldText(Char (&field)[N], std::type_identity_t<std::basic_string_view<Char>> text) {
  const size_t length = std::min(text.size(), N - 1);
  for (size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : Char{};
}

// The UTF-16 text in bytes of any alignment, up to its terminator or their end.
std::u16string Utf16FromBytes(Bytes bytes);

template <typename Char>
constexpr bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

template <typename Char>
constexpr bool IsLetter(Char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Case is that of the ASCII letters only.
template <typename Char>
  requires std::is_integral_v<Char>
constexpr Char ToUpper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
  requires std::is_integral_v<Char>
constexpr Char ToLower(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The upper-case digit for the low four bits of `value`.
constexpr char HexDigit(uint64_t value) { return "0123456789ABCDEF"[value & 0xF]; }

constexpr std::optional<uint8_t> HexDigitValue(char16_t c) {
  if (IsDigit(c)) return static_cast<uint8_t>(c - '0');
  const char16_t letter = ToUpper(c);
  if (letter >= 'A' && letter <= 'F') return static_cast<uint8_t>(letter - 'A' + 10);
  return std::nullopt;
}

// The value of a text made only of hexadecimal digits; nothing for an empty text or one that exceeds 64 bits.
std::optional<uint64_t> ParseHex(std::u16string_view text);

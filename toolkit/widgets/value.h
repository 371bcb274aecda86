// What a widget shows or edits (Value), the limits or choices that go with it (BoundValue), and the way from a value to
// its text and back. Both types own their content, so they are copied, moved and dropped like a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/uefi/system_table.h"

// How a widget reads its value: its edit kind.
enum class ValueType : uint32_t {
  None = 0,
  Unsigned8 = 101,
  Unsigned16 = 102,
  Unsigned32 = 103,
  Unsigned64 = 104,
  Text = 105,
  Option = 106,
  Boolean = 107,
  Date = 108,
  Time = 109,
  Signed8 = 110,
  Signed16 = 111,
  Signed32 = 112,
  Signed64 = 113,
  Password = 114,
  ReadOnlyText = 115,
  HoursAndMinutes = 116,
};

// The display flags of a numeric question.
enum class DisplayFormat : uint8_t { SignedDecimal = 0, UnsignedDecimal = 16, Hexadecimal = 32 };

// What a widget's bound value is: its value kind.
enum class ValueStyle : uint32_t {
  None = 0,
  LengthLimits = 201,
  List = 202,
  Signed8Range = 204,
  Signed16Range = 205,
  Signed32Range = 206,
  Signed64Range = 207,
  Unsigned8Range = 208,
  Unsigned16Range = 209,
  Unsigned32Range = 210,
  Unsigned64Range = 211,
};

// The tags of a list's items, in their order.
using TagList = std::vector<uint16_t>;

// Empty by default. A number of any width or sign, a boolean too, is held as 64 bits; the ValueType says how many
// count.
using Value = std::variant<std::monostate, uint64_t, std::u16string, EFI_TIME, TagList>;

template <typename T>
  requires std::is_integral_v<T>
Value NumberValue(T number) {
  return static_cast<uint64_t>(number);
}

struct LengthLimits {
  int minimum = 0;
  int maximum = 0;
};

struct OptionList {
  std::vector<std::u16string> texts;
  std::optional<std::u16string> face_text;  // A combo box shows it in place of the chosen option's.
};

// Signed limits are sign-extended.
struct NumericRange {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  DisplayFormat format = DisplayFormat::SignedDecimal;
};

using BoundValue = std::variant<std::monostate, LengthLimits, OptionList, NumericRange>;

// The number, cut to the type's width and extended by its sign. Nothing unless both value and type are numeric.
std::optional<int64_t> ReadValueInteger(const Value& value, ValueType type);

// Nothing for a type without a text, or a value that is not of the type. Dates are month/day/year.
std::optional<std::u16string> FormatValueText(const Value& value, ValueType type, DisplayFormat format);
std::u16string FormatDecimal(int64_t number);

// The value of an edited number or text, or the empty value. A decimal number ends at the first character that is no
// digit. The caller checks the range: a number is not cut to the type's width, and one beyond 64 bits gives no value.
Value ParseValueText(std::u16string_view text, ValueType type, DisplayFormat format);
// An empty text is 0.
std::optional<uint64_t> ParseHexText(std::u16string_view text);

// The characters that a number needs, its sign included. Zero needs none.
size_t CountValueDigits(const Value& value, DisplayFormat format, ValueType type);

/*
 * Checks the conversions between typed values and their display text: formatting, digit counting
 * and parsing. Numbers are held in 64 bits and cut or sign-extended to the width of their type
 * when read. A conversion that is refused gives no text or an empty value, which differs from an
 * empty string or zero.
 */
#include "toolkit/widgets/value.h"

#include <gtest/gtest.h>

namespace {

using enum ValueType;
using enum DisplayFormat;

// Maps a refused text to nullopt. Should the parser yield something other than a number, std::get
// throws and the test fails.
std::optional<uint64_t> Parsed(std::u16string_view text, ValueType type, DisplayFormat format) {
  const Value value = ParseValueText(text, type, format);
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  return std::get<uint64_t>(value);
}

// 0x1FF is cut to 255 in eight bits, and 0x80 in Signed8 is extended to -128. Unsigned16 turns -1
// into 65535 even in signed decimal, since the zero-extended value is positive in 64 bits. Only
// Unsigned64 still shows -1.
TEST(ValueTest, NumbersGoToTextAndBackAtTheirWidth) {
  const struct {
    int64_t number;
    ValueType type;
    DisplayFormat format;
    std::u16string text;
    size_t digits;
  } cases[] = {
      {0, Unsigned8, SignedDecimal, u"0", 0},
      {0x1FF, Unsigned8, UnsignedDecimal, u"255", 3},
      {255, Unsigned8, Hexadecimal, u"FF", 2},
      {-1, Unsigned16, SignedDecimal, u"65535", 5},
      {-1, Unsigned32, Hexadecimal, u"FFFFFFFF", 8},
      {-1, Unsigned64, UnsignedDecimal, u"18446744073709551615", 20},
      {-1, Unsigned64, SignedDecimal, u"-1", 2},
      {0x80, Signed8, SignedDecimal, u"-128", 4},
      {0xFFFF, Signed16, UnsignedDecimal, u"-1", 20},
      {-5, Signed32, SignedDecimal, u"-5", 2},
      {0xFFFFFFFB, Signed32, Hexadecimal, u"FFFFFFFFFFFFFFFB", 16},
      {INT64_MIN, Signed64, SignedDecimal, u"-9223372036854775808", 20},
  };
  for (const auto& [number, type, format, text, digits] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    const Value value = NumberValue(number);
    EXPECT_EQ(FormatValueText(value, type, format), text);
    // The count may differ from the text's length. Zero has no digits, a shown minus counts as
    // one, and Signed16 0xFFFF in unsigned decimal counts the 20 digits of 18446744073709551615
    // though its text is "-1".
    EXPECT_EQ(CountValueDigits(value, format, type), digits);
    // Both sides are read at the type's width, so 0x1FF and the 255 parsed back from its text
    // compare equal.
    EXPECT_EQ(ReadValueInteger(ParseValueText(text, type, format), type), ReadValueInteger(value, type));
  }
}

// Hours and minutes are limited to five characters, so 255:255 ends as "255:2". A Boolean shows 1
// for the nonzero 7.
TEST(ValueTest, OtherValuesHaveATextOnlyAsTheirOwnType) {
  const EFI_TIME morning{.Year = 2025, .Month = 3, .Day = 7, .Hour = 9, .Minute = 5, .Second = 30};
  const struct {
    Value value;
    ValueType type;
    std::optional<std::u16string> text;
  } cases[] = {
      {morning, Date, u"03/07/2025"},       {morning, Time, u"09:05:30"},
      {morning, HoursAndMinutes, u"09:05"}, {EFI_TIME{.Hour = 255, .Minute = 255}, HoursAndMinutes, u"255:2"},
      {NumberValue(7), Boolean, u"1"},      {NumberValue(false), Boolean, u"0"},
      {u"Auto", Option, u"Auto"},           {u"Auto", ReadOnlyText, u"Auto"},
      {u"Auto", None, std::nullopt},        {u"12", Unsigned8, std::nullopt},
      {NumberValue(1), Text, std::nullopt}, {Value(), Date, std::nullopt},
  };
  for (const auto& [value, type, text] : cases) EXPECT_EQ(FormatValueText(value, type, SignedDecimal), text);
}

// Hexadecimal refuses a text with any foreign character, while decimal skips leading blanks and a
// plus and stops at the first non-digit, so " \t+300x1" gives 300. That result is not cut to eight
// bits. Texts one past the 64-bit limits are refused.
TEST(ValueTest, EditedTextIsParsedOrRefused) {
  const struct {
    std::u16string text;
    ValueType type;
    DisplayFormat format;
    std::optional<uint64_t> number;
  } cases[] = {
      {u"fF", Unsigned8, Hexadecimal, 255},
      {u"", Unsigned8, Hexadecimal, 0},
      {u"fg", Unsigned8, Hexadecimal, std::nullopt},
      {u"10000000000000000", Unsigned64, Hexadecimal, std::nullopt},
      {u" \t+300x1", Unsigned8, UnsignedDecimal, 300},
      {u"-12", Signed32, SignedDecimal, -12},
      {u"-", Signed32, SignedDecimal, 0},
      {u"9223372036854775808", Signed64, SignedDecimal, std::nullopt},
      {u"-9223372036854775809", Signed64, SignedDecimal, std::nullopt},
      {u"18446744073709551616", Unsigned64, UnsignedDecimal, std::nullopt},
      {u"-1", Unsigned64, UnsignedDecimal, std::nullopt},
      {u"1", Boolean, SignedDecimal, std::nullopt},
      {u"1", ReadOnlyText, SignedDecimal, std::nullopt},
  };
  for (const auto& [text, type, format, number] : cases) {
    EXPECT_EQ(Parsed(text, type, format), number) << testing::PrintToString(text);
  }
  // A password comes back as text whatever the format, so it is read directly and not through
  // Parsed.
  EXPECT_EQ(std::get<std::u16string>(ParseValueText(u"Пароль", Password, Hexadecimal)), u"Пароль");
}

}  // namespace

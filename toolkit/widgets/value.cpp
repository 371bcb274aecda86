#include "toolkit/widgets/value.h"

#include "platform/print.h"
#include "platform/text.h"

namespace {

std::optional<int64_t> FitToType(uint64_t bits, ValueType type) {
  switch (type) {
    case ValueType::Unsigned8: return static_cast<uint8_t>(bits);
    case ValueType::Unsigned16: return static_cast<uint16_t>(bits);
    case ValueType::Unsigned32: return static_cast<uint32_t>(bits);
    case ValueType::Signed8: return static_cast<int8_t>(bits);
    case ValueType::Signed16: return static_cast<int16_t>(bits);
    case ValueType::Signed32: return static_cast<int32_t>(bits);
    case ValueType::Unsigned64:
    case ValueType::Signed64: return static_cast<int64_t>(bits);
    default: return std::nullopt;
  }
}

bool IsNumeric(ValueType type) { return FitToType(0, type).has_value(); }

bool IsEditableText(ValueType type) {
  return type == ValueType::Text || type == ValueType::Option || type == ValueType::Password;
}

// Every other decimal number fits a signed one of 64 bits.
bool NeedsAllBits(ValueType type, DisplayFormat format) {
  return type == ValueType::Unsigned64 && format == DisplayFormat::UnsignedDecimal;
}

std::u16string FormatNumber(int64_t number, ValueType type, DisplayFormat format) {
  if (NeedsAllBits(type, format)) return Format(u"%lu", static_cast<uint64_t>(number));
  switch (format) {
    case DisplayFormat::SignedDecimal:
    case DisplayFormat::UnsignedDecimal: return FormatDecimal(number);
    case DisplayFormat::Hexadecimal: return Format(u"%lX", number);
  }
  return {};
}

// A clock that reports nonsense must not make the text longer than its field.
std::u16string CutTo(std::u16string_view pattern, const std::u16string& text) { return text.substr(0, pattern.size()); }

std::optional<std::u16string> FormatClock(const EFI_TIME& time, ValueType type) {
  switch (type) {
    case ValueType::Date: return CutTo(u"MM/DD/YYYY", Format(u"%02d/%02d/%04d", time.Month, time.Day, time.Year));
    case ValueType::Time: return CutTo(u"HH:MM:SS", Format(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second));
    case ValueType::HoursAndMinutes: return CutTo(u"HH:MM", Format(u"%02d:%02d", time.Hour, time.Minute));
    default: return std::nullopt;
  }
}

std::optional<uint64_t> ParseDecimal(std::u16string_view text, bool is_unsigned) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  uint64_t magnitude = 0;
  for (const char16_t c : text) {
    if (!IsDigit(c)) break;
    const unsigned digit = c - u'0';
    if (magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }

  const uint64_t highest = is_unsigned ? UINT64_MAX : INT64_MAX;
  const uint64_t largest_magnitude = negative ? ~highest : highest;
  if (magnitude > largest_magnitude) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

size_t CountDigits(uint64_t number, unsigned base) {
  size_t count = 0;
  for (; number != 0; number /= base) ++count;
  return count;
}

}  // namespace

std::optional<int64_t> ReadValueInteger(const Value& value, ValueType type) {
  const auto* bits = std::get_if<uint64_t>(&value);
  return bits ? FitToType(*bits, type) : std::nullopt;
}

std::u16string FormatDecimal(int64_t number) { return Format(u"%ld", number); }

std::optional<std::u16string> FormatValueText(const Value& value, ValueType type, DisplayFormat format) {
  if (const auto number = ReadValueInteger(value, type)) return FormatNumber(*number, type, format);
  if (const auto* time = std::get_if<EFI_TIME>(&value)) return FormatClock(*time, type);

  const auto* flag = std::get_if<uint64_t>(&value);
  if (flag && type == ValueType::Boolean) return *flag ? u"1" : u"0";

  const auto* text = std::get_if<std::u16string>(&value);
  if (text && (IsEditableText(type) || type == ValueType::ReadOnlyText)) return *text;
  return std::nullopt;
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) { return text.empty() ? 0 : ParseHex(text); }

Value ParseValueText(std::u16string_view text, ValueType type, DisplayFormat format) {
  if (IsEditableText(type)) return std::u16string(text);
  if (!IsNumeric(type)) return {};
  const bool decimal = format == DisplayFormat::SignedDecimal || format == DisplayFormat::UnsignedDecimal;
  const auto number = decimal ? ParseDecimal(text, NeedsAllBits(type, format)) : ParseHexText(text);
  return number ? Value(*number) : Value();
}

size_t CountValueDigits(const Value& value, DisplayFormat format, ValueType type) {
  const int64_t number = ReadValueInteger(value, type).value_or(0);
  const auto bits = static_cast<uint64_t>(number);
  switch (format) {
    case DisplayFormat::SignedDecimal: return number < 0 ? 1 + CountDigits(-bits, 10) : CountDigits(bits, 10);
    case DisplayFormat::UnsignedDecimal: return CountDigits(bits, 10);
    case DisplayFormat::Hexadecimal: return CountDigits(bits, 16);
  }
  return 0;
}

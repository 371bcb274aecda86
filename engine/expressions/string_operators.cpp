#include "engine/expressions/string_operators.h"

#include "platform/print.h"
#include "platform/text.h"

namespace {

using Value = IFR_STACK_VALUE;

Value Refuse(OperandStack& stack, EFI_STATUS status = EFI_UNSUPPORTED) {
  stack.Note(status);
  return {};
}

// The firmware's matcher recurses at each star, and tries every way to share the text out among the stars.
bool IsCheapToMatch(std::u16string_view text, std::u16string_view pattern) {
  constexpr size_t kMostStars = 16;
  constexpr size_t kMostTries = 1 << 20;
  const size_t stars = std::ranges::count(pattern, u'*');
  size_t tries = 1;
  for (size_t star = 1; star <= stars && tries <= kMostTries; ++star) tries = tries * (text.size() + star) / star;
  return stars <= kMostStars && tries <= kMostTries && tries * pattern.size() <= kMostStars * kMostTries;
}

// `ranges` is a list of pairs: the lowest and the highest character of each.
bool IsInSomeRange(char16_t character, std::u16string_view ranges) {
  for (; ranges.size() >= 2; ranges.remove_prefix(2)) {
    if (ranges[0] <= character && character <= ranges[1]) return true;
  }
  return false;
}

}  // namespace

Value IfrToString(OperandStack& stack, UINT8 format) {
  Value value = stack.Pop();
  if (value.IsString()) return value;
  if (value.IsBoolean()) return Value::Text(value.Holds() ? u"True" : u"False");
  if (!value.IsUnsigned()) return Refuse(stack);
  switch (format) {
    case EFI_IFR_STRING_UNSIGNED_DEC:
    case EFI_IFR_STRING_SIGNED_DEC: return Value::Text(Format(u"%ld", static_cast<INT64>(value.number)));
    case EFI_IFR_STRING_LOWERCASE_HEX: return Value::Text(ToLower(Format(u"%lx", value.number)));
    case EFI_IFR_STRING_UPPERCASE_HEX: return Value::Text(Format(u"%lX", value.number));
    default: return Refuse(stack);
  }
}

Value IfrToUint(OperandStack& stack) {
  const Value value = stack.Pop();
  if (value.IsScalar()) return Value::Number(value.number);
  if (!value.IsString()) return Refuse(stack);

  constexpr std::u16string_view kPrefix = u"0X";
  const std::u16string text = ToUpper(stack.TextOf(value));
  const size_t prefix = text.find(kPrefix);
  if (prefix == text.npos) return Value::Number(0);
  UINT64 number = 0;
  for (const char16_t character : text.substr(prefix + kPrefix.size())) {
    const auto digit = HexDigitValue(character);
    if (!digit) break;
    number = number << 4 | *digit;
  }
  return Value::Number(number);
}

Value IfrToBoolean(OperandStack& stack) {
  Value value = stack.Pop();
  if (value.IsScalar()) return Value::Boolean(value.number != 0);
  if (!value.IsString()) return value;
  const std::u16string text = stack.TextOf(value);
  return text == u"true" || text == u"false" ? Value::Boolean(text == u"true") : Value();
}

Value IfrChangeCase(OperandStack& stack, IfrOp op) {
  std::u16string text = stack.PopText();
  auto* collation = LocateUnicodeCollation();
  if (!collation) return Refuse(stack, EFI_NOT_FOUND);
  (op == IfrOp::ToLower ? collation->StrLwr : collation->StrUpr)(collation, text.data());
  return Value::Text(std::move(text));
}

Value IfrLength(OperandStack& stack) { return Value::Number(stack.TextOf(stack.Pop(&Value::IsString)).size()); }

Value IfrCatenate(OperandStack& stack) {
  const std::u16string tail = stack.PopText();
  return Value::Text(stack.PopText() + tail);
}

Value IfrMatch(OperandStack& stack) {
  const std::u16string text = stack.PopText();
  const std::u16string pattern = stack.PopText();
  auto* collation = LocateUnicodeCollation();
  if (!collation) return Refuse(stack, EFI_NOT_FOUND);
  if (!IsCheapToMatch(text, pattern)) return Refuse(stack, EFI_OUT_OF_RESOURCES);
  return Value::Boolean(collation->MetaiMatch(collation, text.c_str(), pattern.c_str()));
}

Value IfrFind(OperandStack& stack, UINT8 format) {
  if (format > EFI_IFR_FF_CASE_INSENSITIVE) return Refuse(stack);
  const UINT64 start = stack.PopIndex();
  std::u16string wanted = stack.PopText();
  std::u16string text = stack.PopText();
  if (format == EFI_IFR_FF_CASE_INSENSITIVE) {
    wanted = ToUpper(wanted);
    text = ToUpper(text);
  }
  const size_t position = start < text.size() ? text.find(wanted, start) : text.npos;
  return Value::Number(position == text.npos ? UINT64_MAX : position);
}

Value IfrMid(OperandStack& stack) {
  const UINT64 length = stack.PopIndex();
  const UINT64 start = stack.PopIndex();
  const std::u16string text = stack.PopText();
  return Value::Text(start < text.size() ? text.substr(start, length) : u"");
}

Value IfrToken(OperandStack& stack) {
  UINT64 index = stack.PopIndex();
  const std::u16string delimiter = stack.PopText();
  const std::u16string text = stack.PopText();
  for (std::u16string_view rest = text;; --index) {
    const size_t end = delimiter.empty() ? rest.npos : rest.find(delimiter);
    if (index == 0) return Value::Text(std::u16string(rest.substr(0, end)));
    if (end == rest.npos) return Value::Text(u"");
    rest.remove_prefix(end + delimiter.size());
  }
}

Value IfrSpan(OperandStack& stack, UINT8 flags) {
  UINT64 position = stack.PopIndex();
  const std::u16string ranges = stack.PopText();
  const std::u16string text = stack.PopText();
  if (position >= text.size()) return Refuse(stack);
  const bool stop_inside = flags == EFI_IFR_FLAGS_FIRST_MATCHING;
  while (position < text.size() && IsInSomeRange(text[position], ranges) != stop_inside) ++position;
  return Value::Number(position);
}

#include "engine/text/hex.h"

#include "platform/print.h"
#include "platform/text.h"

namespace {

constexpr size_t kDigitsPerCharacter = 4;

std::u16string_view LeadingDigits(std::u16string_view text) {
  return {text.begin(), std::find_if_not(text.begin(), text.end(), HexDigitValue)};
}

std::u16string StringToHex(std::u16string_view text) {
  std::u16string digits;
  for (const UINT16 character : text) digits += Format(u"%04X", character);
  return digits;
}

void AppendByte(std::u16string& digits, uint8_t byte) {
  digits += Widen(HexDigit(byte >> 4));
  digits += Widen(HexDigit(byte));
}

}  // namespace

Buffer HexStringToBuffer(std::u16string_view text) {
  const auto digits = LeadingDigits(text);
  Buffer value((digits.size() + 1) / 2);
  for (size_t i = 0; i < digits.size(); ++i) value[i / 2] |= *HexDigitValue(digits.rbegin()[i]) << (i % 2 * 4);
  return value;
}

Buffer HexStringToBytes(std::u16string_view text) {
  const auto digits = LeadingDigits(text);
  ByteWriter out;
  for (size_t at = 0; at < digits.size(); at += kDigitsPerCharacter) {
    out.U16(*ParseHex(digits.substr(at, kDigitsPerCharacter)));
  }
  return out.Finish();
}

std::u16string BytesToHexReversed(Bytes bytes) {
  std::u16string digits;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) AppendByte(digits, *byte);
  return digits;
}

std::u16string BufferToHexString(Bytes bytes) {
  return bytes.size() > sizeof(UINT64) ? StringToHex(Utf16FromBytes(bytes)) : BytesToHexReversed(bytes);
}

std::u16string StringToHexLower(std::u16string_view text) { return ToLower(StringToHex(text)); }

std::u16string BytesToHexLower(Bytes bytes) {
  std::u16string digits;
  for (const uint8_t byte : bytes) AppendByte(digits, byte);
  return ToLower(digits);
}

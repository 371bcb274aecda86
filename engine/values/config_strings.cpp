#include "engine/values/config_strings.h"

#include <initializer_list>

#include "engine/text/hex.h"
#include "platform/print.h"
#include "platform/text.h"

namespace {

using Text = std::u16string_view;

// What follows the last of `keys`, each being searched for behind the one before.
std::optional<Text> TextAfter(Text text, std::initializer_list<Text> keys) {
  for (const Text key : keys) {
    const size_t at = text.find(key);
    if (at == Text::npos) return std::nullopt;
    text.remove_prefix(at + key.size());
  }
  return text;
}

// What follows "&PATH=", if the response starts with a header.
std::optional<Text> ValidateConfigResp(Text response) {
  return response.starts_with(u"GUID=") ? TextAfter(response, {u"&NAME=", u"&PATH="}) : std::nullopt;
}

// A driver may leave out leading zeros, or send more than it was asked for.
Buffer WithWidth(Buffer value, size_t width) {
  value.resize(width);
  return value;
}

// Takes the next element off `text`, and returns its value if it has this key.
std::optional<Text> TakeElement(Text& text, Text key) {
  const Text element = text.substr(0, text.find(u'&'));
  text.remove_prefix(std::min(element.size() + 1, text.size()));
  return element.starts_with(key) ? std::optional(element.substr(key.size())) : std::nullopt;
}

std::optional<UINT64> TakeNumber(Text& text, Text key) {
  const auto digits = TakeElement(text, key);
  return digits ? ParseHex(*digits) : std::nullopt;
}

bool IsHexNumber(Text text) {
  return !text.empty() && std::ranges::all_of(text, [](char16_t c) { return HexDigitValue(c).has_value(); });
}

}  // namespace

std::u16string FormatConfigHdr(const EFI_GUID& guid, Text name, Bytes path) {
  return u"GUID=" + BytesToHexLower(BytesOf(guid)) + u"&NAME=" + StringToHexLower(name) + u"&PATH=" +
         BytesToHexLower(path);
}

std::u16string FormatOffsetWidth(size_t offset, size_t width) { return Format(u"&OFFSET=%x&WIDTH=%x", offset, width); }

std::optional<Buffer> ParseBlockResponse(Text response, size_t width) {
  const auto body = ValidateConfigResp(response);
  const auto digits = body ? TextAfter(*body, {u"&OFFSET=", u"&WIDTH=", u"&VALUE="}) : std::nullopt;
  if (!digits) return std::nullopt;
  return WithWidth(HexStringToBuffer(*digits), width);
}

std::optional<Buffer> ParseNamedResponse(Text response, Text name, size_t width) {
  const auto body = ValidateConfigResp(response);
  const auto digits = body ? TextAfter(*body, {u"&" + std::u16string(name) + u"="}) : std::nullopt;
  if (!digits) return std::nullopt;
  return WithWidth(width > sizeof(UINT64) ? HexStringToBytes(*digits) : HexStringToBuffer(*digits), width);
}

std::optional<Buffer> ApplyConfigRespValues(Bytes store, Text blocks) {
  const size_t first = blocks.find(u"OFFSET=");
  if (first == Text::npos) return std::nullopt;
  blocks.remove_prefix(first);

  Buffer result = ToBuffer(store);
  // Another header starts the defaults, which a response may carry after the values.
  while (!blocks.empty() && !blocks.starts_with(u"GUID=")) {
    const auto offset = TakeNumber(blocks, u"OFFSET=");
    const auto width = TakeNumber(blocks, u"WIDTH=");
    const auto digits = TakeElement(blocks, u"VALUE=");
    if (!offset || !width || !digits || !IsHexNumber(*digits)) return std::nullopt;
    if (!Fits(*offset, *width, result.size())) return std::nullopt;
    CopyBytes(MutableBytes(result).subspan(*offset), WithWidth(HexStringToBuffer(*digits), *width));
  }
  return result;
}

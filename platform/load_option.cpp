#include "platform/load_option.h"

#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/text.h"

std::optional<LoadOption> ParseLoadOption(Bytes stored) {
  ByteReader in(stored);
  const auto attributes = in.U32();
  const auto path_size = in.U16();
  auto description = in.Utf16z();
  const auto path = in.Take(path_size);
  if (!in.Ok() || !IsWellFormedPath(path)) return std::nullopt;
  return LoadOption{attributes, std::move(description), ToBuffer(path), ToBuffer(in.Rest())};
}

Buffer SerializeLoadOption(const LoadOption& option) {
  return ByteWriter()
      .U32(option.attributes)
      .U16(static_cast<uint16_t>(option.file_path.size()))
      .Utf16z(option.description)
      .Append(option.file_path)
      .Append(option.optional_data)
      .Finish();
}

std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number) {
  return Format(u"%s%04X", prefix, number);
}

std::optional<uint16_t> ParseOptionNumber(std::u16string_view name, std::u16string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  const auto number = ParseHex(name.substr(prefix.size()));
  if (!number || OptionVariableName(prefix, static_cast<uint16_t>(*number)) != name) return std::nullopt;
  return static_cast<uint16_t>(*number);
}

#include "board/settings_profiles/profile_file.h"

#include <algorithm>
#include <cstring>

namespace board {
namespace {

constexpr UINT32 kCrcPolynomial = 0xEDB88320;
// A profile holds a few stores of the setup; more than this is a damaged count, not a profile.
constexpr UINT32 kMaxVariables = 256;
constexpr size_t kNameUnit = sizeof(char16_t);

template <size_t N>
void CopyName(char (&to)[N], std::string_view from) {
  std::memset(to, 0, N);
  std::memcpy(to, from.data(), std::min(from.size(), N - 1));
}

// A field of the header: up to its first zero, never past its end.
template <size_t N>
std::string_view NameIn(const char (&field)[N]) {
  return std::string_view(field, std::find(field, field + N, '\0') - field);
}

std::optional<ProfileVariable> ReadVariable(ByteReader& in) {
  const UINT32 name_size = in.U32();
  const UINT32 value_size = in.U32();
  ProfileVariable variable{.guid = in.Guid()};
  const Bytes name = in.Take(name_size);
  const Bytes value = in.Take(value_size);
  if (!in.Ok() || name_size < kNameUnit || name_size % kNameUnit != 0) return std::nullopt;
  ByteReader name_reader(name);
  variable.name = name_reader.Utf16z();
  // The name ends exactly where its size says, and is not empty.
  if (!name_reader.Ok() || name_reader.Remaining() != 0 || variable.name.empty()) return std::nullopt;
  variable.value = ToBuffer(value);
  return variable;
}

}  // namespace

UINT32 ProfileCrc32(Bytes bytes) {
  UINT32 crc = ~UINT32{0};
  for (const UINT8 byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ kCrcPolynomial : crc >> 1;
  }
  return ~crc;
}

Buffer MakeProfileFile(std::span<const ProfileVariable> variables, const ProfileOrigin& origin) {
  ByteWriter body;
  for (const ProfileVariable& variable : variables) {
    body.U32(static_cast<UINT32>((variable.name.size() + 1) * kNameUnit))
        .U32(static_cast<UINT32>(variable.value.size()));
    body.Write(variable.guid).Utf16z(variable.name).Append(variable.value);
  }
  const Buffer bytes = body.Finish();
  PROFILE_FILE_HEADER header{};
  std::memcpy(header.signature, kProfileSignature, sizeof(header.signature));
  header.header_size = sizeof(header);
  header.body_size = static_cast<UINT32>(bytes.size());
  header.body_crc32 = ProfileCrc32(bytes);
  header.variable_count = static_cast<UINT32>(variables.size());
  CopyName(header.board_model, origin.board_model);
  CopyName(header.processor_family, origin.processor_family);
  return ByteWriter().Write(header).Append(bytes).Finish();
}

ParsedProfile ParseProfileFile(Bytes file) {
  ByteReader in(file);
  const auto header = in.Read<PROFILE_FILE_HEADER>();
  if (!in.Ok() || std::memcmp(header.signature, kProfileSignature, sizeof(header.signature)) != 0 ||
      header.header_size != sizeof(header) || header.body_size != in.Remaining() ||
      header.variable_count > kMaxVariables) {
    return {};
  }
  const Bytes body = in.Rest();
  if (ProfileCrc32(body) != header.body_crc32) return {};
  if (NameIn(header.board_model) != kProfileBoardModel) return {.verdict = ProfileVerdict::OtherBoard};
  if (NameIn(header.processor_family) != kProfileProcessorFamily) {
    return {.verdict = ProfileVerdict::OtherProcessorFamily};
  }

  ParsedProfile parsed{.verdict = ProfileVerdict::Usable};
  ByteReader variables(body);
  for (UINT32 i = 0; i < header.variable_count; ++i) {
    auto variable = ReadVariable(variables);
    if (!variable) return {};
    parsed.variables.push_back(std::move(*variable));
  }
  if (variables.Remaining() != 0) return {};
  return parsed;
}

}  // namespace board

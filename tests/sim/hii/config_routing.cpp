/*
 * Parses and builds the hexadecimal configuration strings of UEFI's HII and routes them to the
 * store they name. ExtractConfig and RouteConfig log the whole text, let ForEachStore cut it into
 * single stores, and hand each to ExtractOne or RouteOne. Those ask DestinationOf who serves the
 * store: a driver receives the string, while a variable is read and translated by BlockToConfig or
 * ConfigToBlock. Parsing consumes the front of a view, so the view's start doubles as the position
 * reported in `progress`.
 */
#include "tests/sim/hii/config_routing.h"

#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "tests/sim/hii/packages.h"

namespace sim {
namespace {

using Text = std::u16string_view;

constexpr Text kHexDigits = u"0123456789abcdef";

std::u16string Hex(Bytes bytes) {
  std::u16string text;
  for (const uint8_t byte : bytes) text += {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
  return text;
}

// A value is written as one number, so its last byte comes first.
std::u16string HexNumber(Bytes bytes) { return Hex(Buffer(bytes.rbegin(), bytes.rend())); }

// Works from the last digit back, so the least significant byte lands first and an odd count
// leaves the top half-byte zero: "123" gives {0x23, 0x01}. No digits give an empty buffer; a
// character that is no hex digit gives nullopt.
std::optional<Buffer> ParseHexNumber(Text digits) {
  Buffer bytes((digits.size() + 1) / 2);
  for (size_t i = 0; i < digits.size(); ++i) {
    const auto digit = HexDigitValue(digits[digits.size() - 1 - i]);
    if (!digit) return std::nullopt;
    bytes[i / 2] |= static_cast<uint8_t>(*digit << (i % 2 * 4));
  }
  return bytes;
}

// Takes `key` and the number behind it off the front of `text`.
std::optional<Buffer> TakeElement(Text& text, Text key) {
  if (!text.starts_with(key)) return std::nullopt;
  // The search starts behind `key`, whose own leading '&' would otherwise end the element at once.
  const size_t end = std::min(text.find(u'&', key.size()), text.size());
  auto value = ParseHexNumber(text.substr(key.size(), end - key.size()));
  if (value) text.remove_prefix(end);
  return value;
}

std::optional<size_t> TakeSize(Text& text, Text key) {
  auto value = TakeElement(text, key);
  if (!value) return std::nullopt;
  value->resize(sizeof(size_t));
  return ReadAt<size_t>(*value);
}

struct Header {
  std::optional<EFI_GUID> guid;
  std::u16string name;
  Buffer path;
};

std::optional<Header> TakeHeader(Text& text) {
  auto guid = TakeElement(text, u"GUID=");
  const auto name = TakeElement(text, u"&NAME=");
  const auto path = TakeElement(text, u"&PATH=");
  if (!guid || !name || !path) return std::nullopt;
  // ParseHexNumber returns the last written byte first, but GUID and path are written in memory
  // order, so both are turned round. The name is turned by characters, not bytes: "00410042"
  // parses to {0x42, 0, 0x41, 0}, which reads "BA" and reversed gives "AB".
  std::reverse(guid->begin(), guid->end());
  const auto characters = ReadArray<CHAR16>(*name);
  return Header{ReadAt<EFI_GUID>(*guid), {characters.rbegin(), characters.rend()}, {path->rbegin(), path->rend()}};
}

struct Block {
  size_t offset;
  size_t width;
};

// May consume the offset and then fail on the width, so callers report the position they saved
// before the call.
std::optional<Block> TakeBlock(Text& text) {
  const auto offset = TakeSize(text, u"&OFFSET=");
  const auto width = TakeSize(text, u"&WIDTH=");
  return offset && width ? std::optional(Block{*offset, *width}) : std::nullopt;
}

// Calls `handle` for each of the strings that `all` joins, up to the first that fails.
template <typename Handler>
EFI_STATUS ForEachStore(Text all, const CHAR16** progress, Handler handle) {
  *progress = all.data();
  if (!all.starts_with(u"GUID=")) return EFI_INVALID_PARAMETER;
  while (!all.empty()) {
    const Text one = all.substr(0, all.find(u"&GUID="));
    // The copy gives this store its own null terminator, which the handlers need for c_str(); in
    // `all` the text runs on into the next store.
    if (const EFI_STATUS status = handle(std::u16string(one)); EFI_ERROR(status)) return status;
    // Also drops the '&' before the next "GUID="; the last store has none, hence the minimum. At
    // the end `progress` points at the terminating null, after a failure at the start of the store
    // that failed.
    all.remove_prefix(std::min(all.size(), one.size() + 1));
    *progress = all.data();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Deliver(Text text, CHAR16** result) {
  *result = CopyTextToPool(text).release();
  return *result ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// The attributes with which the forms of `list` declare the header's store as a UEFI variable, if they do.
std::optional<UINT32> VariableAttributes(const PackageList& list, const Header& header) {
  for (const Buffer& package : list.PackagesOf(EFI_HII_PACKAGE_FORMS)) {
    for (ByteReader in(PackageContent(package)); !in.AtEnd();) {
      // Reads through a copy, so `in` stays at the opcode's start and Take below gets header and
      // body together.
      const auto op = ByteReader(in).Read<EFI_IFR_OP_HEADER>();
      // A length below the header's size, such as 0, could keep the loop from moving on.
      if (op.Length < sizeof(op)) break;
      ByteReader fields(in.Take(op.Length));
      if (op.OpCode != IfrOp::VarStoreEfi) continue;
      fields.Skip(offsetof(EFI_IFR_VARSTORE_EFI, Guid));
      const EFI_GUID guid = fields.Guid();
      const UINT32 attributes = fields.U32();
      fields.U16();
      const std::string name = fields.Asciiz();
      if (fields.Ok() && guid == header.guid && Widen(name) == header.name) return attributes;
    }
  }
  return std::nullopt;
}

}  // namespace

// TakeHeader reads this back. Name characters are numbers of four digits, 'A' being "0041", while
// GUID and path are plain bytes in memory order.
std::u16string ConfigHeader(const EFI_GUID& guid, std::u16string_view name, Bytes path) {
  std::u16string header = u"GUID=" + Hex(BytesOf(guid)) + u"&NAME=";
  for (const CHAR16 character : name) header += HexNumber(BytesOf(character));
  return header + u"&PATH=" + Hex(path);
}

HiiConfigRouting::HiiConfigRouting(EFI_HANDLE& handle, const HiiDatabase& database) : database_(database) {
  protocol_.ExtractConfig = Method<&HiiConfigRouting::ExtractConfig>::Call;
  protocol_.RouteConfig = Method<&HiiConfigRouting::RouteConfig>::Call;
  protocol_.BlockToConfig = Method<&HiiConfigRouting::BlockToConfig>::Call;
  protocol_.ConfigToBlock = Method<&HiiConfigRouting::ConfigToBlock>::Call;
  InstallProtocol(handle, protocol_.Interface());
}

EFI_STATUS HiiConfigRouting::ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  *progress = nullptr;
  if (!request) return EFI_INVALID_PARAMETER;
  requested.push_back(request);
  *results = nullptr;
  std::u16string answers;
  const EFI_STATUS status = ForEachStore(request, progress, [&](const std::u16string& one) {
    CHAR16* answer = nullptr;
    const EFI_STATUS extracted = ExtractOne(one, &answer);
    if (!EFI_ERROR(extracted)) answers.append(u"&").append(PoolPtr<CHAR16>(answer).get());
    return extracted;
  });
  // Success means that at least one store was answered, so the leading '&' that substr drops is
  // there. An error discards the answers gathered so far.
  return EFI_ERROR(status) ? status : Deliver(Text(answers).substr(1), results);
}

EFI_STATUS HiiConfigRouting::RouteConfig(const CHAR16* configuration, const CHAR16** progress) {
  if (!progress) return EFI_INVALID_PARAMETER;
  *progress = nullptr;
  if (!configuration) return EFI_INVALID_PARAMETER;
  routed.push_back(configuration);
  return ForEachStore(configuration, progress, [this](const std::u16string& one) { return RouteOne(one); });
}

// Copies header and blocks as spelled and puts a value behind each block: with {0x34, 0x12} in
// `block`, "&OFFSET=0&WIDTH=2" gains "&VALUE=1234".
EFI_STATUS HiiConfigRouting::BlockToConfig(const CHAR16* request, const UINT8* block, UINTN block_size,
                                           CHAR16** response, const CHAR16** progress) {
  if (!progress || !response) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (!request || !block) return EFI_INVALID_PARAMETER;
  *response = nullptr;
  Text rest = request;
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;
  std::u16string answer(request, rest.data());
  for (*progress = rest.data(); !rest.empty(); *progress = rest.data()) {
    const auto wanted = TakeBlock(rest);
    if (!wanted) return EFI_INVALID_PARAMETER;
    if (!Fits(wanted->offset, wanted->width, block_size)) return EFI_DEVICE_ERROR;
    // `*progress` still marks the start of this block and `rest` its end, so the two enclose
    // exactly the block's text.
    answer.append(*progress, rest.data()).append(u"&VALUE=").append(HexNumber({block + wanted->offset, wanted->width}));
  }
  return Deliver(answer, response);
}

// After success `block_size` is the index of the last byte written, not a size.
EFI_STATUS HiiConfigRouting::ConfigToBlock(const CHAR16* response, UINT8* block, UINTN* block_size,
                                           const CHAR16** progress) {
  if (!progress || !block_size) return EFI_INVALID_PARAMETER;
  *progress = response;
  Text rest = response ? response : u"";
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;
  size_t needed = 0;
  for (*progress = rest.data(); !rest.empty(); *progress = rest.data()) {
    const auto given = TakeBlock(rest);
    auto value = TakeElement(rest, u"&VALUE=");
    if (!given || !value) return EFI_INVALID_PARAMETER;
    // A block skipped below counts too, so the caller learns the full size. With blocks of two
    // bytes at 0 and 4, `needed` is 6: a size of 8 ends as 5 with success; a size of 4 takes in
    // the first block, ends as 6 and gives EFI_BUFFER_TOO_SMALL.
    needed = std::max(needed, given->offset + given->width);
    if (!block || !Fits(given->offset, given->width, *block_size)) continue;
    // Pads a short value with zeros at the high end: "&WIDTH=2&VALUE=5" stores {5, 0}.
    value->resize(given->width);
    CopyBytes({block + given->offset, given->width}, *value);
  }
  const bool fits = needed <= *block_size;
  *block_size = fits ? needed - 1 : needed;
  if (!block) return EFI_INVALID_PARAMETER;
  return fits ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

// A store that is declared as a UEFI variable is served from that variable; its driver is not asked.
HiiConfigRouting::Destination HiiConfigRouting::DestinationOf(std::u16string_view text) const {
  const auto header = TakeHeader(text);
  if (!header || !IsWellFormedPath(header->path)) return {EFI_INVALID_PARAMETER};
  for (const PackageList& list : database_.Lists()) {
    const auto paths = list.PackagesOf(EFI_HII_PACKAGE_DEVICE_PATH);
    if (paths.empty() || !SameBytes(PackageContent(paths.front()), header->path)) continue;
    if (const auto attributes = VariableAttributes(list, *header)) {
      // header->guid holds a value here, since an empty optional equals no GUID.
      return {.variable = VariableStore{*header->guid, header->name, *attributes}};
    }
  }

  const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(header->path.data());
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(gBS->LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, &handle))) return {EFI_NOT_FOUND};
  const auto* driver = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
  // On success exactly one of `variable` and `driver` is set; the callers dereference `variable`
  // whenever `driver` is null.
  return {driver ? EFI_SUCCESS : EFI_NOT_FOUND, std::nullopt, driver};
}

EFI_STATUS HiiConfigRouting::ExtractOne(std::u16string request, CHAR16** results) {
  const auto [status, variable, driver] = DestinationOf(request);
  if (EFI_ERROR(status)) return status;
  const CHAR16* progress = nullptr;
  if (driver) return driver->ExtractConfig(driver, request.c_str(), &progress, results);

  const auto value = ReadVariable(variable->name.c_str(), variable->guid);
  if (!value) return EFI_NOT_FOUND;
  // A request that names no block asks for the whole variable: 16 bytes add
  // "&OFFSET=0&WIDTH=0010".
  if (request.find(u"&OFFSET=") == request.npos) {
    request += u"&OFFSET=0&WIDTH=" + HexNumber(BytesOf(static_cast<UINT16>(value->size())));
  }
  return BlockToConfig(request.c_str(), value->data(), value->size(), results, &progress);
}

// Routing never creates a variable, nor grows one.
EFI_STATUS HiiConfigRouting::RouteOne(const std::u16string& configuration) {
  const auto [status, variable, driver] = DestinationOf(configuration);
  if (EFI_ERROR(status)) return status;
  const CHAR16* progress = nullptr;
  if (driver) return driver->RouteConfig(driver, configuration.c_str(), &progress);

  // The blocks are laid over the current value, so bytes that no block names survive. If that
  // fails, the variable stays as it was, as only this copy was changed.
  auto value = ReadVariable(variable->name.c_str(), variable->guid);
  if (!value) return EFI_NOT_FOUND;
  UINTN size = value->size();
  const EFI_STATUS applied = ConfigToBlock(configuration.c_str(), value->data(), &size, &progress);
  return EFI_ERROR(applied) ? applied
                            : WriteVariable(variable->name.c_str(), variable->guid, variable->attributes, *value);
}

}  // namespace sim

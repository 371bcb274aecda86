#include "platform/device_path.h"

#include "platform/owners.h"
#include "platform/services.h"
#include "platform/text.h"

namespace {

constexpr size_t kHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr uint8_t kEndNode[kHeaderSize] = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, kHeaderSize, 0};

// No path is longer: a load option counts the bytes of its paths in 16 bits.
constexpr size_t kMaxPathSize = UINT16_MAX;

size_t NodeLength(const EFI_DEVICE_PATH_PROTOCOL& header) { return header.Length[0] | size_t{header.Length[1]} << 8; }

bool IsEnd(UINT8 type, UINT8 subtype) {
  return type == END_DEVICE_PATH_TYPE && subtype == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

// Takes the first node off `rest`.
std::optional<PathNode> TakeNode(Bytes& rest) {
  const auto header = ReadAt<EFI_DEVICE_PATH_PROTOCOL>(rest);
  if (!header) return std::nullopt;
  const size_t length = NodeLength(*header);
  if (length < kHeaderSize || length > rest.size()) return std::nullopt;
  const PathNode node{header->Type, header->SubType, rest.first(length)};
  rest = rest.subspan(length);
  return node;
}

// All that comes before the end node of a well-formed path.
std::optional<Bytes> NodeBytes(Bytes path) {
  Bytes rest = path;
  while (const auto node = TakeNode(rest)) {
    if (IsEnd(node->type, node->subtype)) {
      if (node->bytes.size() != kHeaderSize) break;
      return path.first(path.size() - rest.size() - kHeaderSize);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<size_t> PathSize(Bytes bytes) {
  const auto nodes = NodeBytes(bytes);
  if (!nodes) return std::nullopt;
  return nodes->size() + kHeaderSize;
}

std::vector<PathNode> PathNodes(Bytes path) {
  std::vector<PathNode> nodes;
  while (const auto node = TakeNode(path)) {
    if (IsEnd(node->type, node->subtype)) break;
    nodes.push_back(*node);
  }
  return nodes;
}

std::optional<PathNode> FindNode(Bytes path, UINT8 type, UINT8 subtype) {
  for (const PathNode& node : PathNodes(path)) {
    if (node.Is(type, subtype)) return node;
  }
  return std::nullopt;
}

std::optional<PathNode> LastNode(Bytes path) {
  const auto nodes = PathNodes(path);
  if (nodes.empty()) return std::nullopt;
  return nodes.back();
}

bool SamePath(Bytes a, Bytes b) {
  const auto a_nodes = NodeBytes(a);
  const auto b_nodes = NodeBytes(b);
  return a_nodes && b_nodes && SameBytes(*a_nodes, *b_nodes);
}

bool PathStartsWith(Bytes path, Bytes prefix) {
  const auto nodes = NodeBytes(path);
  const auto wanted = NodeBytes(prefix);
  return nodes && wanted && wanted->size() <= nodes->size() && SameBytes(nodes->first(wanted->size()), *wanted);
}

Bytes PathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (!path) return {};
  const auto* start = reinterpret_cast<const uint8_t*>(path);
  for (size_t size = 0; size + kHeaderSize <= kMaxPathSize;) {
    const auto& header = *reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(start + size);
    const size_t length = NodeLength(header);
    if (length < kHeaderSize) break;
    if (IsEnd(header.Type, header.SubType)) return length == kHeaderSize ? Bytes(start, size + length) : Bytes();
    size += length;
  }
  return {};
}

Bytes PathOfHandle(EFI_HANDLE handle) { return PathBytes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle)); }

EFI_HANDLE NearestHandle(Bytes path, const EFI_GUID& protocol) {
  const DevicePath checked(path);
  const EFI_DEVICE_PATH_PROTOCOL* rest = checked.Get();
  EFI_HANDLE handle = nullptr;
  return EFI_ERROR(gBS->LocateDevicePath(&protocol, &rest, &handle)) ? nullptr : handle;
}

std::u16string PathToText(Bytes path) {
  auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  if (!converter || !IsWellFormedPath(path)) return {};
  const PoolPtr<CHAR16> text(
      converter->ConvertDevicePathToText(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data()),
                                         /*display_only=*/false, /*allow_shortcuts=*/false));
  return std::u16string(BoundedText(text.get()));
}

DevicePath::DevicePath() : bytes_(ToBuffer(kEndNode)) {}

DevicePath& DevicePath::Append(Bytes path) {
  if (const auto nodes = NodeBytes(path)) InsertBeforeEnd(*nodes);
  return *this;
}

DevicePath& DevicePath::AppendNode(UINT8 type, UINT8 subtype, Bytes data) {
  if (IsEnd(type, subtype)) return *this;
  data = data.first(std::min(data.size(), UINT16_MAX - kHeaderSize));
  InsertBeforeEnd(
      ByteWriter().U8(type).U8(subtype).U16(static_cast<uint16_t>(kHeaderSize + data.size())).Append(data).Finish());
  return *this;
}

DevicePath& DevicePath::AppendFilePath(std::u16string_view name) {
  return AppendNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, ByteWriter().Utf16z(name).Finish());
}

DevicePath& DevicePath::AppendFirmwareFile(const EFI_GUID& file) {
  return AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{.Header = {}, .FvFileName = file});
}

// Builds a new buffer, because `nodes` may be a view of the old one.
void DevicePath::InsertBeforeEnd(Bytes nodes) {
  bytes_ = ByteWriter().Append(AsBytes().first(bytes_.size() - kHeaderSize)).Append(nodes).Append(kEndNode).Finish();
}

// Reading and building device paths.
//
// A path is handled as Bytes, so that no walk can leave it, whatever its nodes claim. A path that the firmware hands
// over as a bare pointer becomes Bytes through PathBytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

// One node, as a view into its path.
struct PathNode {
  UINT8 type;
  UINT8 subtype;
  Bytes bytes;  // With the header.

  Bytes Data() const { return bytes.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }
  bool Is(UINT8 wanted_type, UINT8 wanted_subtype) const { return type == wanted_type && subtype == wanted_subtype; }

  // A copy of the node, if it is a `Node` and long enough for one.
  template <typename Node>
  std::optional<Node> As() const {
    return Is(Node::kType, Node::kSubType) ? ReadAt<Node>(bytes) : std::nullopt;
  }
};

// The size, with its end node, of the path that `bytes` start with; nothing if it does not end within them.
std::optional<size_t> PathSize(Bytes bytes);

// Whether `bytes` start with a path that is safe to hand to the firmware. More may follow its end node.
inline bool IsWellFormedPath(Bytes bytes) { return PathSize(bytes).has_value(); }

// The nodes before the end node, or before the first damaged one. The separators of instances are among them.
std::vector<PathNode> PathNodes(Bytes path);

std::optional<PathNode> FindNode(Bytes path, UINT8 type, UINT8 subtype);
std::optional<PathNode> LastNode(Bytes path);

// The first node that is a `Node`.
template <typename Node>
std::optional<Node> FindNode(Bytes path) {
  const auto node = FindNode(path, Node::kType, Node::kSubType);
  return node ? node->template As<Node>() : std::nullopt;
}

// Whether both are well formed and have the same nodes.
bool SamePath(Bytes a, Bytes b);

// Whether both are well formed and the nodes of `prefix` are the first of `path`.
bool PathStartsWith(Bytes path, Bytes prefix);

// A path that the firmware owns, with its end node; empty for null or a damaged path.
Bytes PathBytes(const EFI_DEVICE_PATH_PROTOCOL* path);

// The path of a handle, good while the handle keeps it; empty if it has none.
Bytes PathOfHandle(EFI_HANDLE handle);

// Of the handles with `protocol`, the one whose path is the longest start of `path`; null if there is none.
EFI_HANDLE NearestHandle(Bytes path, const EFI_GUID& protocol);

// The firmware's text for a path; empty if it has none to give.
std::u16string PathToText(Bytes path);

// A path of our own. It is always well formed, and starts as the end node alone.
class DevicePath {
 public:
  DevicePath();
  explicit DevicePath(Bytes path) : DevicePath() { Append(path); }
  explicit DevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) : DevicePath(PathBytes(path)) {}

  // Appends the nodes of `path`, or none if it is not well formed.
  DevicePath& Append(Bytes path);

  // Data beyond what the length field of a node can count is cut off.
  DevicePath& AppendNode(UINT8 type, UINT8 subtype, Bytes data);

  // Fills in the header itself.
  template <typename Node>
  DevicePath& AppendNode(const Node& node) {
    return AppendNode(Node::kType, Node::kSubType, BytesOf(node).subspan(sizeof(node.Header)));
  }

  DevicePath& AppendFilePath(std::u16string_view name);
  DevicePath& AppendFirmwareFile(const EFI_GUID& file);

  bool HasNodes() const { return bytes_.size() > sizeof(EFI_DEVICE_PATH_PROTOCOL); }
  Bytes AsBytes() const { return bytes_; }
  const EFI_DEVICE_PATH_PROTOCOL* Get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
  }
  EFI_DEVICE_PATH_PROTOCOL* Get() { return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data()); }

  bool operator==(const DevicePath&) const = default;

 private:
  void InsertBeforeEnd(Bytes nodes);

  Buffer bytes_;
};

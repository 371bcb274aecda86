// Unicode collation, and device paths as text.
#include <fnmatch.h>

#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/print.h"
#include "platform/text.h"
#include "platform/uefi/collation.h"
#include "tests/sim/core/core.h"

namespace sim {
namespace {

using Collation = EFI_UNICODE_COLLATION_PROTOCOL;

INTN EFIAPI Compare(Collation*, const CHAR16* first, const CHAR16* second) {
  return ToUpper(first).compare(ToUpper(second));
}

BOOLEAN EFIAPI Match(Collation*, const CHAR16* text, const CHAR16* pattern) {
  return fnmatch(Narrow(pattern).c_str(), Narrow(text).c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

void EFIAPI Lower(Collation*, CHAR16* text) { std::ranges::copy(ToLower(text), text); }
void EFIAPI Upper(Collation*, CHAR16* text) { std::ranges::copy(ToUpper(text), text); }

// File names as they are; every other node in the generic form.
std::u16string NodeText(const PathNode& node) {
  if (node.Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP)) return Utf16FromBytes(node.Data());
  std::u16string text = Format(u"Path(%d,%d,", node.type, node.subtype);
  for (const uint8_t byte : node.Data()) text += Format(u"%02X", byte);
  return text + u')';
}

CHAR16* EFIAPI ConvertNode(const EFI_DEVICE_PATH_PROTOCOL* node, BOOLEAN, BOOLEAN) {
  if (!node) return nullptr;
  ByteReader header(BytesOf(*node));
  const uint8_t type = header.U8();
  const uint8_t subtype = header.U8();
  return CopyTextToPool(NodeText({type, subtype, BytesAt(node, header.U16())})).release();
}

CHAR16* EFIAPI ConvertPath(const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN, BOOLEAN) {
  if (!path) return nullptr;
  std::u16string text;
  for (const PathNode& node : PathNodes(PathBytes(path))) text += (text.empty() ? u"" : u"/") + NodeText(node);
  return CopyTextToPool(text).release();
}

}  // namespace

void InstallTextServices() {
  static Collation collation{Compare, Match, Lower, Upper, nullptr, nullptr, "en"};
  static EFI_DEVICE_PATH_TO_TEXT_PROTOCOL path_to_text{ConvertNode, ConvertPath};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &collation);
  InstallProtocol(handle, &path_to_text);
}

}  // namespace sim

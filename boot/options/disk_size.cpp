#include "boot/options/disk_size.h"

#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/legacy_bios.h"

namespace {

// What the driver of a drive reports before it has seen a medium.
constexpr UINT32 kUnknownBlockSize = 0xFFFF;
constexpr UINT64 kMegabyte = 1 << 20;

bool IsDriveNode(const PathNode& node) {
  if (node.type != MESSAGING_DEVICE_PATH)
    return node.Is(BIOS_DRIVE_DEVICE_PATH::kType, BIOS_DRIVE_DEVICE_PATH::kSubType);
  return node.subtype == MSG_ATAPI_DP || node.subtype == MSG_USB_DP || node.subtype == MSG_SATA_DP ||
         node.subtype == MSG_NVME_NAMESPACE_DP;
}

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE device) {
  const auto* block_io = device ? HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device) : nullptr;
  return block_io ? block_io->Media : nullptr;
}

}  // namespace

EFI_HANDLE HandleAbove(EFI_HANDLE handle, const EFI_GUID& protocol) {
  const auto nodes = PathNodes(PathOfHandle(handle));
  if (nodes.empty()) return nullptr;
  DevicePath shorter;
  for (const PathNode& node : std::span(nodes).first(nodes.size() - 1))
    shorter.AppendNode(node.type, node.subtype, node.Data());
  const EFI_HANDLE above = NearestHandle(shorter.AsBytes(), protocol);
  return above == handle ? nullptr : above;
}

EFI_HANDLE GetParentDiskHandle(EFI_HANDLE partition) {
  EFI_HANDLE handle = partition;
  while (const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)) {
    if (!block_io->Media->LogicalPartition) return handle == partition ? nullptr : handle;
    handle = HandleAbove(handle, EFI_BLOCK_IO_PROTOCOL::kGuid);
  }
  return nullptr;
}

std::optional<std::u16string> GetDevicePathSizeText(Bytes path) {
  if (std::ranges::none_of(PathNodes(path), IsDriveNode)) return std::nullopt;
  const EFI_HANDLE device = NearestHandle(path, EFI_BLOCK_IO_PROTOCOL::kGuid);
  const EFI_HANDLE disk = GetParentDiskHandle(device);
  const auto* media = MediaOf(disk ? disk : device);
  if (!media || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) return std::nullopt;
  return Format(u" (%dMB) ", (media->LastBlock + 1) * media->BlockSize / kMegabyte);
}

std::u16string WithoutTrailingBlanks(std::u16string name) {
  while (name.ends_with(u' ')) name.pop_back();
  return name;
}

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

// The last block device along a path, or null.
EFI_HANDLE LocateBlockDevice(const DevicePath& path) {
  return NearestHandle(path.AsBytes(), EFI_BLOCK_IO_PROTOCOL::kGuid);
}

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE device) {
  const auto* block_io = device ? HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device) : nullptr;
  return block_io ? block_io->Media : nullptr;
}

// The disk that holds a partition, or null.
const EFI_BLOCK_IO_MEDIA* WholeDiskOf(EFI_HANDLE partition) {
  auto nodes = PathNodes(PathOfHandle(partition));
  while (nodes.size() > 1) {
    nodes.pop_back();
    DevicePath parent;
    for (const PathNode& node : nodes) parent.AppendNode(node.type, node.subtype, node.Data());
    const auto* media = MediaOf(LocateBlockDevice(parent));
    if (!media || !media->LogicalPartition) return media;
  }
  return nullptr;
}

}  // namespace

std::optional<std::u16string> GetDevicePathSizeText(Bytes path) {
  if (std::ranges::none_of(PathNodes(path), IsDriveNode)) return std::nullopt;
  const EFI_HANDLE device = LocateBlockDevice(DevicePath(path));
  const auto* media = MediaOf(device);
  if (media && media->LogicalPartition) {
    if (const auto* disk = WholeDiskOf(device)) media = disk;
  }
  if (!media || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) return std::nullopt;
  return Format(u" (%dMB) ", (media->LastBlock + 1) * media->BlockSize / kMegabyte);
}

std::u16string WithoutTrailingBlanks(std::u16string name) {
  while (name.ends_with(u' ')) name.pop_back();
  return name;
}

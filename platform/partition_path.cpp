#include "platform/partition_path.h"

#include "platform/services.h"
#include "platform/uefi/block_io.h"

namespace {

bool IsPartition(EFI_HANDLE handle, const HARDDRIVE_DEVICE_PATH& wanted) {
  const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  if (!block_io || !block_io->Media->LogicalPartition) return false;
  const auto last = LastNode(PathOfHandle(handle));
  const auto partition = last ? last->As<HARDDRIVE_DEVICE_PATH>() : std::nullopt;
  return partition && partition->PartitionNumber == wanted.PartitionNumber &&
         partition->SignatureType == wanted.SignatureType && SameBytes(partition->Signature, wanted.Signature);
}

}  // namespace

DevicePath ExpandHardDriveShortForm(Bytes path) {
  const auto nodes = PathNodes(path);
  const auto wanted = nodes.empty() ? std::nullopt : nodes[0].As<HARDDRIVE_DEVICE_PATH>();
  if (!wanted) return DevicePath(path);
  for (const EFI_HANDLE handle : HandlesWith(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    if (IsPartition(handle, *wanted))
      return DevicePath(PathOfHandle(handle)).Append(path.subspan(nodes[0].bytes.size()));
  }
  return DevicePath(path);
}

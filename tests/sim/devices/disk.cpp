#include "tests/sim/devices/disk.h"

#include "platform/owners.h"
#include "tests/sim/devices/paths.h"

namespace sim {
namespace {

constexpr UINT32 kBlockSize = 512;
constexpr EFI_LBA kPartitionStart = 2048;
constexpr UINT16 kNoPortMultiplier = 0xFFFF;

DevicePath PathOfDrive(const DiskOptions& options) {
  if (options.bus == Bus::Usb) return PciPath(3, 0).AppendNode(USB_DEVICE_PATH{{}, options.port, 0});
  return PciPath(options.sata_device, options.sata_function)
      .AppendNode(SATA_DEVICE_PATH{{}, options.port, kNoPortMultiplier, 0});
}

HARDDRIVE_DEVICE_PATH PartitionNode(const DiskOptions& options) {
  const auto bus = static_cast<UINT8>(options.bus);
  return {{},
          1,
          kPartitionStart,
          options.capacity / kBlockSize,
          {0xD1, 0x5C, bus, options.port},
          MBR_TYPE_EFI_PARTITION_TABLE_HEADER,
          SIGNATURE_TYPE_GUID};
}

}  // namespace

Disk::Disk(const DiskOptions& options)
    : files_(options.label, options.capacity),
      drive_(*this, 0, kPartitionStart + options.capacity / kBlockSize, options.bus == Bus::Usb),
      partition_(*this, kPartitionStart, options.capacity / kBlockSize, options.bus == Bus::Usb) {
  drive_.path = PathOfDrive(options);
  partition_.path = PathOfDrive(options).AppendNode(PartitionNode(options));
  PlugIn();
}

DevicePath Disk::PathTo(std::u16string_view file) const { return DevicePath(partition_.path).AppendFilePath(file); }

DevicePath Disk::ShortPathTo(std::u16string_view file) const {
  return DevicePath().AppendNode(*FindNode<HARDDRIVE_DEVICE_PATH>(partition_.path.AsBytes())).AppendFilePath(file);
}

void Disk::PlugIn() {
  const RaisedTpl raised(TPL_NOTIFY);
  for (Extent* extent : {&drive_, &partition_}) {
    InstallProtocol(extent->handle, extent->path.Get());
    InstallProtocol(extent->handle, extent->block_io.Interface());
  }
  InstallProtocol(partition_.handle, files_.Protocol());
}

void Disk::Unplug() {
  UninstallProtocol(partition_.handle, files_.Protocol());
  for (Extent* extent : {&partition_, &drive_}) {
    UninstallProtocol(extent->handle, extent->block_io.Interface());
    UninstallProtocol(std::exchange(extent->handle, nullptr), extent->path.Get());
  }
}

Disk::Extent::Extent(Disk& on, EFI_LBA first_block, EFI_LBA block_count, bool removable)
    : disk(on), first(first_block) {
  media.RemovableMedia = removable;
  media.MediaPresent = true;
  media.LogicalPartition = first != 0;
  media.BlockSize = kBlockSize;
  media.LastBlock = block_count - 1;
  block_io.Revision = EFI_BLOCK_IO_PROTOCOL_REVISION;
  block_io.Media = &media;
  block_io.Reset = Method<&Extent::Reset>::Call;
  block_io.ReadBlocks = Method<&Extent::ReadBlocks>::Call;
  block_io.WriteBlocks = Method<&Extent::WriteBlocks>::Call;
  block_io.FlushBlocks = Method<&Extent::FlushBlocks>::Call;
}

EFI_STATUS Disk::Extent::ReadBlocks(UINT32 media_id, EFI_LBA block, UINTN size, void* buffer) {
  if (const EFI_STATUS status = Check(media_id, block, size, buffer); EFI_ERROR(status)) return status;
  std::memset(buffer, 0, size);
  for (size_t offset = 0; offset < size; offset += kBlockSize, ++block) {
    const auto written = disk.written_blocks_.find(first + block);
    if (written != disk.written_blocks_.end())
      CopyBytes({static_cast<uint8_t*>(buffer) + offset, kBlockSize}, written->second);
  }
  return EFI_SUCCESS;
}

EFI_STATUS Disk::Extent::WriteBlocks(UINT32 media_id, EFI_LBA block, UINTN size, const void* buffer) {
  if (const EFI_STATUS status = Check(media_id, block, size, buffer); EFI_ERROR(status)) return status;
  for (ByteReader in(BytesAt(buffer, size)); !in.AtEnd(); ++block)
    disk.written_blocks_[first + block] = ToBuffer(in.Take(kBlockSize));
  return EFI_SUCCESS;
}

EFI_STATUS Disk::Extent::Check(UINT32 media_id, EFI_LBA block, UINTN size, const void* buffer) const {
  if (media_id != media.MediaId) return EFI_MEDIA_CHANGED;
  if (size % kBlockSize != 0) return EFI_BAD_BUFFER_SIZE;
  return buffer && Fits(block, size / kBlockSize, media.LastBlock + 1) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace sim

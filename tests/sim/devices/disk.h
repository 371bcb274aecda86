// A drive with one GPT partition that holds a file system: two handles, as the firmware's own drivers leave them.
#pragma once

#include <map>
#include <string>

#include "platform/bytes.h"
#include "platform/device_path.h"
#include "platform/uefi/block_io.h"
#include "tests/sim/bound_protocol.h"
#include "tests/sim/devices/file_system.h"

namespace sim {

enum class Bus { Sata, Usb };

struct DiskOptions {
  Bus bus = Bus::Sata;  // A USB drive is removable.
  UINT8 port = 0;       // With the bus, it also decides the partition's GUID.
  std::u16string label = u"DISK";
  size_t capacity = 64 << 20;
  UINT8 sata_device = 31;  // Where the SATA controller is on the PCI bus.
  UINT8 sata_function = 2;
};

// The blocks start as zeros and have nothing to do with the files.
class Disk {
 public:
  explicit Disk(const DiskOptions& options = {});

  FileSystem& Files() { return files_; }
  EFI_HANDLE DriveHandle() const { return drive_.handle; }
  EFI_HANDLE PartitionHandle() const { return partition_.handle; }

  // The short form begins at the partition, as an operating system's options do.
  const DevicePath& DrivePath() const { return drive_.path; }
  const DevicePath& PartitionPath() const { return partition_.path; }
  DevicePath PathTo(std::u16string_view file) const;
  DevicePath ShortPathTo(std::u16string_view file) const;

  // The drive is plugged in from the start.
  void Unplug();
  void PlugIn();

 private:
  // A run of the drive's blocks with a handle of its own.
  struct Extent {
    Extent(Disk& on, EFI_LBA first_block, EFI_LBA block_count, bool removable);

    EFI_STATUS Reset(BOOLEAN extended_verification) { return EFI_SUCCESS; }
    EFI_STATUS ReadBlocks(UINT32 media_id, EFI_LBA block, UINTN size, void* buffer);
    EFI_STATUS WriteBlocks(UINT32 media_id, EFI_LBA block, UINTN size, const void* buffer);
    EFI_STATUS FlushBlocks() { return EFI_SUCCESS; }
    EFI_STATUS Check(UINT32 media_id, EFI_LBA block, UINTN size, const void* buffer) const;

    Disk& disk;
    EFI_LBA first;
    EFI_BLOCK_IO_MEDIA media{};
    Bound<EFI_BLOCK_IO_PROTOCOL, Extent> block_io{this};
    DevicePath path;
    EFI_HANDLE handle = nullptr;
  };

  FileSystem files_;
  Extent drive_;
  Extent partition_;
  std::map<EFI_LBA, Buffer> written_blocks_;
};

}  // namespace sim

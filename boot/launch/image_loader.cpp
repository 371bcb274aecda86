#include "boot/launch/image_loader.h"

#include "boot/driver_health.h"
#include "boot/launch/usb_short_forms.h"
#include "boot/security_violation.h"
#include "engine/post_status.h"
#include "platform/partition_path.h"
#include "platform/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/global_variables.h"

namespace {

EFI_STATUS Load(const DevicePath& path, EFI_HANDLE& image) {
  image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(/*boot_policy=*/true, gImageHandle, path.Get(), nullptr, 0, &image);
  // An image that may not be started has been loaded all the same.
  if (status == EFI_SECURITY_VIOLATION && image) gBS->UnloadImage(image);
  return status;
}

EFI_STATUS LoadOrExplain(const DevicePath& path, EFI_HANDLE& image) {
  const EFI_STATUS status = Load(path, image);
  ShowBootSecurityViolationPopup(status);
  return status;
}

DevicePath DefaultLoaderOn(EFI_HANDLE file_system) {
  return DevicePath(PathOfHandle(file_system)).AppendFilePath(EFI_REMOVABLE_MEDIA_FILE_NAME);
}

// The first file system of a USB short form whose default loader can be loaded, or null.
EFI_HANDLE FindUsbRemovableFileSystem(const DevicePath& path) {
  for (const EFI_HANDLE file_system : FindUsbFileSystems(path.AsBytes())) {
    EFI_HANDLE image;
    if (EFI_ERROR(Load(DefaultLoaderOn(file_system), image))) continue;
    gBS->UnloadImage(image);
    return file_system;
  }
  return nullptr;
}

// The file system at which a path ends, or null.
EFI_HANDLE FileSystemAt(const DevicePath& path) {
  const EFI_DEVICE_PATH_PROTOCOL* rest = path.Get();
  EFI_HANDLE file_system = nullptr;
  if (EFI_ERROR(gBS->LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &rest, &file_system))) return nullptr;
  return rest->Type == END_DEVICE_PATH_TYPE ? file_system : nullptr;
}

// A drive notices a change of its medium only when it is read.
void TouchMedium(EFI_HANDLE device) {
  auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
  if (!block_io) return;
  Buffer block(block_io->Media->BlockSize);
  block_io->ReadBlocks(block_io, block_io->Media->MediaId, 0, block.size(), block.data());
}

EFI_STATUS LoadRemovableMediaDefault(const DevicePath& path, EFI_HANDLE& image) {
  EFI_HANDLE file_system = FindUsbRemovableFileSystem(path);
  if (!file_system) file_system = FileSystemAt(path);
  if (!file_system) return EFI_NOT_FOUND;
  const DevicePath loader = DefaultLoaderOn(file_system);
  TouchMedium(file_system);
  return LoadOrExplain(loader, image);
}

}  // namespace

EFI_STATUS LoadBootImage(Bytes path, EFI_HANDLE& image) {
  const DevicePath full_path = ExpandHardDriveShortForm(path);
  EFI_STATUS status = LoadOrExplain(full_path, image);
  if (EFI_ERROR(status) && !EFI_ERROR(RepairBootDevice(full_path.AsBytes()))) status = LoadOrExplain(full_path, image);
  return EFI_ERROR(status) ? LoadRemovableMediaDefault(full_path, image) : status;
}

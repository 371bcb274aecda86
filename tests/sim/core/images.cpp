// Loading and starting images. An image here is a function, and its file holds only that function's number.
#include <list>

#include "platform/device_path.h"
#include "platform/firmware_file.h"
#include "platform/text.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/loaded_image.h"
#include "tests/sim/core/core.h"

namespace sim {
namespace {

// `file` is the identity of an application, since LoadImage finds it by comparing contents. An
// empty `entry` marks one whose start ends the run as Booted.
struct Program {
  std::string name;
  ImageEntry entry;
  Buffer file;
};

// The handle database and `loaded` hold pointers into this record, so it lives in a std::list and
// must stay until its protocols are uninstalled.
struct Image {
  Program program;
  DevicePath path;
  DevicePath file_path;
  // Empty for applications. A driver has one if the test supplied it.
  Buffer package_list;
  EFI_LOADED_IMAGE_PROTOCOL loaded{};
  EFI_HANDLE handle = nullptr;
};

std::vector<Program> gApplications;
std::list<Image> gImages;
std::vector<ImageStart> gStarts;

Image* Find(EFI_HANDLE handle) {
  const auto found = std::ranges::find(gImages, handle, &Image::handle);
  return found == gImages.end() ? nullptr : &*found;
}

Image& Load(Program program, EFI_HANDLE parent, EFI_HANDLE device, DevicePath file_path, bool is_driver) {
  Image& image = gImages.emplace_back(Image{std::move(program)});
  // The full path is that of the device followed by that of the file. An image loaded from memory
  // has no device, so its path is used as given.
  if (device) image.path.Append(PathOfHandle(device));
  image.path.Append(file_path.AsBytes());
  // Moved after the line above has read it and before `loaded` is filled, because FilePath must
  // point at the copy that the image owns.
  image.file_path = std::move(file_path);
  image.loaded = {.Revision = EFI_LOADED_IMAGE_PROTOCOL_REVISION,
                  .ParentHandle = parent,
                  .SystemTable = gST,
                  .DeviceHandle = device,
                  .FilePath = image.file_path.Get(),
                  .ImageCodeType = is_driver ? EfiBootServicesCode : EfiLoaderCode,
                  .ImageDataType = is_driver ? EfiBootServicesData : EfiLoaderData};
  // The handle is still null here, so this creates it. The next call adds the path to the same
  // handle.
  InstallProtocol(image.handle, &image.loaded);
  InstallProtocol(image.handle, image.path.Get(), kLoadedImageDevicePathProtocolGuid);
  return image;
}

EFI_STATUS EFIAPI UnloadImage(EFI_HANDLE handle) {
  Image* image = Find(handle);
  if (!image) return EFI_INVALID_PARAMETER;
  // The database compares interface pointers, so these are the ones passed at installation. The
  // results are ignored, as most images may have no package list to remove.
  UninstallProtocol(handle, image->package_list.data(), EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid);
  UninstallProtocol(handle, image->path.Get(), kLoadedImageDevicePathProtocolGuid);
  UninstallProtocol(handle, &image->loaded);
  // Last, since until now the database pointed into this record.
  gImages.remove_if([=](const Image& it) { return &it == image; });
  return EFI_SUCCESS;
}

// The unused flag gives all three readers one signature, so that LoadImage can keep them in one
// table.
std::optional<Buffer> ReadFromVolume(EFI_HANDLE device, Bytes rest, bool) {
  const auto node = FindNode<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>(rest);
  return node ? ReadVolumeSection(device, EFI_GUID(node->FvFileName), EFI_SECTION_PE32) : std::nullopt;
}

// No image here is longer.
constexpr size_t kLargestFile = 4096;

std::optional<Buffer> ReadFromFileSystem(EFI_HANDLE device, Bytes rest, bool) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(device);
  const auto nodes = PathNodes(rest);
  EFI_FILE_PROTOCOL* file = nullptr;
  // With no nodes left the path names the device itself and no file. That is checked first, so the
  // volume is not opened for nothing.
  if (nodes.empty() || EFI_ERROR(file_system->OpenVolume(file_system, &file))) return std::nullopt;
  for (const PathNode& node : nodes) {
    // Each node is opened relative to the one before, which is then closed whether that worked or
    // not. For a folder and a file, the root and the folder are closed here, and the file after
    // reading.
    EFI_FILE_PROTOCOL* folder = file;
    const bool opened =
        node.Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP) &&
        !EFI_ERROR(folder->Open(folder, &file, Utf16FromBytes(node.Data()).c_str(), EFI_FILE_MODE_READ, 0));
    folder->Close(folder);
    if (!opened) return std::nullopt;
  }
  Buffer content(kLargestFile);
  // Goes in as the capacity and comes out as the number of bytes read, to which the buffer is then
  // cut.
  UINTN size = content.size();
  const EFI_STATUS status = file->Read(file, &size, content.data());
  file->Close(file);
  content.resize(size);
  return EFI_ERROR(status) ? std::nullopt : std::optional(content);
}

std::optional<Buffer> ReadFromLoadFile(EFI_HANDLE device, Bytes rest, bool boot_policy) {
  auto* source = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
  Buffer content(kLargestFile);
  UINTN size = content.size();
  // The device gets just the part of the path that follows its own.
  const EFI_STATUS status = source->LoadFile(source, DevicePath(rest).Get(), boot_policy, &size, content.data());
  content.resize(size);
  return EFI_ERROR(status) ? std::nullopt : std::optional(content);
}

EFI_STATUS EFIAPI LoadImage(BOOLEAN boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                            const void* source, UINTN source_size, EFI_HANDLE* handle) {
  RequireTpl(TPL_CALLBACK, "LoadImage");
  // The parent must be an image in gImages, so the first image of a run has to come from
  // LoadDriver.
  if (!handle || !Find(parent)) return EFI_INVALID_PARAMETER;
  *handle = nullptr;

  std::optional<Buffer> content;
  // Contents given in memory win over the path. The loop below then stops at once, leaving
  // `device` null and `rest` the whole path.
  if (source) content = ToBuffer(BytesAt(source, source_size));
  EFI_HANDLE device = nullptr;
  const EFI_DEVICE_PATH_PROTOCOL* rest = path;
  // Tried in this order until one yields contents. A device that is found but cannot deliver the
  // file does not end the search.
  for (const auto& [protocol, read] : {std::pair(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, &ReadFromVolume),
                                       std::pair(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &ReadFromFileSystem),
                                       std::pair(EFI_LOAD_FILE_PROTOCOL::kGuid, &ReadFromLoadFile)}) {
    if (content) break;
    // LocateDevicePath moves `rest` past the device, so each attempt must start from the full path
    // again.
    rest = path;
    if (!EFI_ERROR(gBS->LocateDevicePath(&protocol, &rest, &device)))
      content = read(device, PathBytes(rest), boot_policy);
  }
  if (!content) return EFI_NOT_FOUND;

  // The whole contents must match. A file that was found but that MakeApplication did not make is
  // EFI_UNSUPPORTED, unlike one that was not found at all.
  const auto program = std::ranges::find(gApplications, *content, &Program::file);
  if (program == gApplications.end()) return EFI_UNSUPPORTED;
  *handle = Load(*program, parent, device, DevicePath(rest), false).handle;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI StartImage(EFI_HANDLE handle, UINTN* exit_data_size, CHAR16** exit_data) {
  const Image* image = Find(handle);
  if (!image) return EFI_INVALID_PARAMETER;
  // Recorded before the image runs, since it may never return. The options are copied because
  // their memory belongs to the caller.
  gStarts.push_back({image->program.name, ToBuffer(BytesAt(image->loaded.LoadOptions, image->loaded.LoadOptionsSize))});
  // Does not return, so below this line the entry can be called.
  if (!image->program.entry) EndRun(Outcome::Booted);

  const EFI_STATUS status = image->program.entry(handle, gST);
  if (exit_data_size && exit_data) {
    *exit_data_size = 0;
    *exit_data = nullptr;
  }
  // An application is unloaded when it returns, whatever its status, so its handle can be started
  // once.
  UnloadImage(handle);
  return status;
}

}  // namespace

void ProvideImages(EFI_BOOT_SERVICES& services) {
  services.LoadImage = LoadImage;
  services.StartImage = StartImage;
  services.UnloadImage = UnloadImage;
}

EFI_STATUS Firmware::LoadDriver(const ImageEntry& entry, FirmwareFile file, Bytes hii_package_list) {
  // A file without a name is named after the number of loaded images. With two loaded, Data1
  // becomes 3.
  if (file.name == EFI_GUID{}) file.name.Data1 = static_cast<UINT32>(gImages.size() + 1);
  // The path needs the file's name, so this comes before the file is moved into the volume. The
  // program is empty, as a driver is entered directly below and does not appear in ImageStarts.
  Image& image = Load({}, nullptr, VolumeHandle(), DevicePath().AppendFirmwareFile(file.name), true);
  AddFile(std::move(file));
  if (!hii_package_list.empty()) {
    image.package_list = ToBuffer(hii_package_list);
    // Installed before the entry runs, so that the driver can find its package list on its own
    // handle. The copy in the image keeps the bytes in place for as long as the protocol exists.
    InstallProtocol(image.handle, image.package_list.data(), EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid);
  }
  const EFI_STATUS status = entry(image.handle, gST);
  // A driver that succeeds stays loaded. One that fails loses its protocols and its record, though
  // its file remains in the volume.
  if (EFI_ERROR(status)) UnloadImage(image.handle);
  return status;
}

Buffer Firmware::MakeApplication(std::string name, ImageEntry entry) {
  // The number is the count of applications so far, and none is ever removed, so no two files are
  // equal and LoadImage finds the right one.
  const Buffer file = ByteWriter().Asciiz("MZ").U64(gApplications.size()).Finish();
  gApplications.push_back({std::move(name), std::move(entry), file});
  return file;
}

const std::vector<ImageStart>& Firmware::ImageStarts() const { return gStarts; }

}  // namespace sim

// The firmware volume that holds the drivers' files.
#include "platform/device_path.h"
#include "platform/owners.h"
#include "tests/sim/core/core.h"

namespace sim {
namespace {

using Volume = EFI_FIRMWARE_VOLUME2_PROTOCOL;

constexpr EFI_GUID kVolumeName = Guid("6E1B0C52-77A4-4F39-9D08-3A5C21E4B7F6");
constexpr size_t kSectionHeaderSize = 4;

std::vector<FirmwareFile> gFiles;
EFI_HANDLE gHandle = nullptr;

const FirmwareFile* Find(const EFI_GUID& name) {
  const auto found = std::ranges::find(gFiles, name, &FirmwareFile::name);
  return found == gFiles.end() ? nullptr : &*found;
}

// A raw file is its data alone; any other is a run of sections with their headers.
Buffer Content(const FirmwareFile& file) {
  ByteWriter out;
  for (const Section& section : file.sections) {
    if (file.type != EFI_FV_FILETYPE_RAW) {
      while (out.Size() % kSectionHeaderSize != 0) out.U8(0);
      out.U32(static_cast<UINT32>(kSectionHeaderSize + section.data.size()) | UINT32{section.type} << 24);
    }
    out.Append(section.data);
  }
  return out.Finish();
}

EFI_STATUS Deliver(Bytes data, void** buffer, UINTN* size) {
  const UINTN room = std::exchange(*size, data.size());
  if (!*buffer) {
    *buffer = CopyToPool(data).release();
    return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }
  return CopyBytes({static_cast<uint8_t*>(*buffer), room}, data) < data.size() ? EFI_WARN_BUFFER_TOO_SMALL
                                                                               : EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadFile(const Volume*, const EFI_GUID* name, void** buffer, UINTN* size, EFI_FV_FILETYPE* type,
                           EFI_FV_FILE_ATTRIBUTES* attributes, UINT32* authentication_status) {
  const FirmwareFile* file = Find(*name);
  if (!file) return EFI_NOT_FOUND;
  *type = file->type;
  *attributes = *authentication_status = 0;
  if (buffer) return Deliver(Content(*file), buffer, size);
  *size = Content(*file).size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadSection(const Volume*, const EFI_GUID* name, EFI_SECTION_TYPE type, UINTN instance, void** buffer,
                              UINTN* size, UINT32* authentication_status) {
  const FirmwareFile* file = Find(*name);
  if (!file || file->type == EFI_FV_FILETYPE_RAW) return EFI_NOT_FOUND;
  *authentication_status = 0;
  for (const Section& section : file->sections) {
    if (section.type == type && instance-- == 0) return Deliver(section.data, buffer, size);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetNextFile(const Volume*, void* key, EFI_FV_FILETYPE* type, EFI_GUID* name,
                              EFI_FV_FILE_ATTRIBUTES* attributes, UINTN* size) {
  for (size_t& next = *static_cast<size_t*>(key); next < gFiles.size();) {
    const FirmwareFile& file = gFiles[next++];
    if (*type != EFI_FV_FILETYPE_ALL && *type != file.type) continue;
    *type = file.type;
    *name = file.name;
    *attributes = 0;
    *size = Content(file).size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace

Section FreeformSection(const EFI_GUID& subtype, Bytes data) {
  return {EFI_SECTION_FREEFORM_SUBTYPE_GUID, ByteWriter().Write(subtype).Append(data).Finish()};
}

void InstallVolume() {
  static Volume volume{
      .ReadFile = ReadFile, .ReadSection = ReadSection, .GetNextFile = GetNextFile, .KeySize = sizeof(size_t)};
  static DevicePath path = DevicePath().AppendNode(MEDIA_FW_VOL_DEVICE_PATH{.FvName = kVolumeName});
  InstallProtocol(gHandle, path.Get());
  InstallProtocol(gHandle, &volume);
}

void Firmware::AddFile(FirmwareFile file) {
  std::erase_if(gFiles, [&](const FirmwareFile& old) { return old.name == file.name; });
  gFiles.push_back(std::move(file));
}

EFI_HANDLE Firmware::VolumeHandle() const { return gHandle; }

}  // namespace sim

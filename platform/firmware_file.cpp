#include "platform/firmware_file.h"

#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/services.h"
#include "platform/uefi/loaded_image.h"

std::optional<Buffer> ReadVolumeSection(EFI_HANDLE volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                                        size_t instance) {
  auto* reader = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
  if (!reader) return std::nullopt;
  void* data = nullptr;
  UINTN size = 0;
  UINT32 authentication_status = 0;
  if (EFI_ERROR(reader->ReadSection(reader, &file, type, instance, &data, &size, &authentication_status))) {
    return std::nullopt;
  }
  const PoolPtr<void> owner(data);
  return ToBuffer(BytesAt(data, size));
}

std::optional<Buffer> ReadFirmwareSection(const EFI_GUID& file, EFI_SECTION_TYPE type, size_t instance) {
  for (const EFI_HANDLE volume : HandlesWith(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
    if (auto section = ReadVolumeSection(volume, file, type, instance)) return section;
  }
  return std::nullopt;
}

std::optional<EFI_GUID> FirmwareFileOf(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  if (!loaded) return std::nullopt;
  const auto node = FindNode<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>(PathBytes(loaded->FilePath));
  if (!node) return std::nullopt;
  return node->FvFileName;
}

std::optional<Buffer> ReadOwnSection(EFI_HANDLE image, EFI_SECTION_TYPE type, size_t instance) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const auto file = FirmwareFileOf(image);
  if (!loaded || !file) return std::nullopt;
  return ReadVolumeSection(loaded->DeviceHandle, *file, type, instance);
}

std::optional<Buffer> ReadOwnFreeformSection(EFI_HANDLE image, const EFI_GUID& subtype) {
  for (size_t instance = 0;; ++instance) {
    auto section = ReadOwnSection(image, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance);
    if (!section) return std::nullopt;
    if (ReadAt<EFI_GUID>(*section) == subtype) {
      section->erase(section->begin(), section->begin() + sizeof(subtype));
      return section;
    }
  }
}

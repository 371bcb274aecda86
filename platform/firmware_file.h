// Reading the files of the flash image. `instance` counts the sections of one type in a file, from 0.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume.h"

// The data of a section of `file` in the volume on the handle `volume`.
std::optional<Buffer> ReadVolumeSection(EFI_HANDLE volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                                        size_t instance = 0);

// The same from the first volume that has it.
std::optional<Buffer> ReadFirmwareSection(const EFI_GUID& file, EFI_SECTION_TYPE type, size_t instance = 0);

// The name of the file that `image` was loaded from; nothing if it did not come from a volume.
std::optional<EFI_GUID> FirmwareFileOf(EFI_HANDLE image);

// A section of the file that `image` was loaded from.
std::optional<Buffer> ReadOwnSection(EFI_HANDLE image, EFI_SECTION_TYPE type, size_t instance = 0);

// What follows the GUID in the first free-form section of the image's file that starts with `subtype`.
std::optional<Buffer> ReadOwnFreeformSection(EFI_HANDLE image, const EFI_GUID& subtype);

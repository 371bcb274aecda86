/*
 * Serves pictures from packages that it keeps in memory between calls. Opening a package reads its
 * section from the firmware, lookups search that copy and closing drops it.
 */
#include "board/image_resources/image_resources.h"

#include "platform/firmware_file.h"
#include "platform/protocols/image_resource.h"
#include "platform/services.h"

namespace board {
namespace {

struct Package {
  EFI_GUID name;
  Buffer pictures;
};

std::vector<Package> gOpenPackages;

auto FindPackage(const EFI_GUID& name) { return std::ranges::find(gOpenPackages, name, &Package::name); }

EFI_STATUS EFIAPI OpenPackage(const EFI_GUID* name) {
  // Opens are not counted: a second one reads nothing, and one ClosePackage ends both.
  if (FindPackage(*name) != gOpenPackages.end()) return EFI_SUCCESS;
  auto pictures = ReadFirmwareSection(*name, EFI_SECTION_RAW);
  if (!pictures) return EFI_NOT_FOUND;
  gOpenPackages.push_back({*name, std::move(*pictures)});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ClosePackage(const EFI_GUID* name) {
  const auto package = FindPackage(*name);
  if (package == gOpenPackages.end()) return EFI_NOT_FOUND;
  // Pointers that GetImage handed out lead into this buffer, so callers must be done with them by
  // now.
  gOpenPackages.erase(package);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetImage(const EFI_GUID* name, UINT16 id, const void** data, UINTN* size) {
  const auto package = FindPackage(*name);
  if (package == gOpenPackages.end()) return EFI_NOT_READY;
  for (ByteReader in(package->pictures); !in.AtEnd();) {
    const UINT16 stored_id = in.U16();
    // Taken even when the id differs, to reach the next record: 10 bytes of picture make a record
    // of 16.
    const Bytes picture = in.Take(in.U32());
    // A record that is cut short is never returned; of two with the same id, the first wins.
    if (!in.Ok() || stored_id != id) continue;
    *data = picture.data();
    *size = picture.size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// Our packages hold each frame under its own id.
EFI_STATUS EFIAPI GetFrame(const EFI_GUID* name, UINT16 id, UINTN, UINTN, const void** data, UINTN* size) {
  return GetImage(name, id, data, size);
}

IMAGE_RESOURCE_PROTOCOL gImageResources = {{}, OpenPackage, GetImage, ClosePackage, GetFrame};

}  // namespace

EFI_STATUS ImageResourcesEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) { return InstallProtocol(image, &gImageResources); }

}  // namespace board

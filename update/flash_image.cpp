#include "update/flash_image.h"

#include "engine/post_status.h"
#include "platform/hob.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "update/image_search.h"

namespace {

// The GUID of the capsules that hold an update file, when the variable does not name another.
constexpr CHAR16 kCapsuleGuidName[] = u"FwUpdCapGuid";
constexpr EFI_GUID kCapsuleGuidVendor = Guid("8E99C26B-2C18-44CE-9F89-1D934857CEA2");
constexpr EFI_GUID kDefaultCapsuleGuid = Guid("0A77A6AA-6371-55A2-A9A3-8E4E314E45F6");

// The start of a UEFI capsule: its GUID, then the size of its header.
constexpr size_t kCapsuleHeaderSizeOffset = 16;

UINTN EFIAPI IgnoreProgress() { return 0; }

struct CapsuleHob {
  EFI_PHYSICAL_ADDRESS base;
  UINT64 length;
};

std::optional<CapsuleHob> ReadCapsuleHob(Bytes hob) {
  ByteReader in(hob);
  in.Skip(sizeof(EFI_HOB_GENERIC_HEADER));
  const CapsuleHob capsule{.base = in.U64(), .length = in.U64()};
  if (!in.Ok() || capsule.base == 0) return std::nullopt;
  return capsule;
}

// The handles from which the flash protocol was taken, to put it back if its successor does not start. A handle that
// had nothing else is gone with it (null here), and the protocol goes back on a new one.
struct Removed {
  FLASH_PROTOCOL* protocol = nullptr;
  std::vector<EFI_HANDLE> handles;
};

Removed UninstallFlashProtocol(FLASH_PROTOCOL* protocol) {
  Removed removed{protocol};
  if (!protocol) return removed;
  for (const EFI_HANDLE handle : HandlesWith(FLASH_PROTOCOL::kGuid)) {
    if (EFI_ERROR(UninstallProtocol(handle, protocol))) continue;
    const std::vector<EFI_HANDLE> remaining = EveryHandle();
    removed.handles.push_back(std::ranges::find(remaining, handle) != remaining.end() ? handle : nullptr);
  }
  return removed;
}

void Reinstall(const Removed& removed) {
  for (EFI_HANDLE handle : removed.handles) InstallProtocol(handle, removed.protocol);
}

// The PE32 image of the flash driver that the update file carries.
EFI_STATUS FindFlashDriver(Bytes file, Bytes* driver) {
  Bytes section;
  const EFI_STATUS status =
      FindSectionInImage(FirmwareImageOf(file), &kFlashDriverFileGuid, EFI_SECTION_PE32, &section);
  if (EFI_ERROR(status)) return status;
  *driver = SectionData(section);
  return driver->empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace

std::optional<Bytes> UpdateFileInCapsule(Bytes capsule, const EFI_GUID& capsule_guid) {
  ByteReader in(capsule);
  if (ReadAt<EFI_GUID>(capsule) == capsule_guid) {
    in.Seek(kCapsuleHeaderSizeOffset);
    in.Seek(in.U32());
  }
  const Bytes rest = in.Rest();
  const auto header = ReadAt<FLASH_CAPSULE_HEADER>(rest);
  if (!in.Ok() || !header || header->guid != FLASH_CAPSULE_HEADER::kGuid) return std::nullopt;
  if (header->file_length < sizeof(FLASH_CAPSULE_HEADER) || header->file_length > rest.size()) return std::nullopt;
  return rest.first(header->file_length);
}

Bytes FirmwareImageOf(Bytes file) {
  const auto header = ReadAt<FLASH_CAPSULE_HEADER>(file);
  if (!header || header->guid != FLASH_CAPSULE_HEADER::kGuid || header->file_length != file.size()) return file;
  // A header that counts but points past the file leaves no image to search.
  if (header->image_offset > file.size()) return {};
  return file.subspan(header->image_offset);
}

EFI_STATUS LoadFlashDriverFromImage(Bytes file, ImageOrigin origin) {
  Bytes driver;
  if (const EFI_STATUS status = FindFlashDriver(file, &driver); EFI_ERROR(status)) return status;

  // The driver in the file runs only once a driver that this firmware trusts has accepted the file.
  auto* const installed = LocateProtocol<FLASH_PROTOCOL>();
  if (installed ? EFI_ERROR(CheckFlashImage(file, EFI_SUCCESS, *installed)) : origin == ImageOrigin::Download) {
    return EFI_SECURITY_VIOLATION;
  }

  EFI_HANDLE image = nullptr;
  EFI_STATUS status =
      gBS->LoadImage(/*boot_policy=*/false, gImageHandle, nullptr, driver.data(), driver.size(), &image);
  if (EFI_ERROR(status)) return status;
  const Removed removed = UninstallFlashProtocol(installed);
  status = gBS->StartImage(image, nullptr, nullptr);
  if (EFI_ERROR(status)) Reinstall(removed);
  return status;
}

EFI_STATUS CheckFlashImage(Bytes file, EFI_STATUS status, FLASH_PROTOCOL& protocol) {
  // Check is told no length: it reads as far as the file's header says, so the file must be that long.
  const auto header = ReadAt<FLASH_CAPSULE_HEADER>(file);
  if (!header || (header->guid == FLASH_CAPSULE_HEADER::kGuid && header->file_length > file.size())) {
    return EFI_UNSUPPORTED;
  }
  if (!protocol.Check || !protocol.info || !protocol.info->mode) return EFI_UNSUPPORTED;
  *protocol.info->mode = kFlashMode;
  return protocol.Check(file.data(), IgnoreProgress, kFlashBlockArgument, &protocol) == 0 ? status : EFI_UNSUPPORTED;
}

std::optional<Bytes> FindFlashCapsule() {
  const auto named = ReadVariable(kCapsuleGuidName, kCapsuleGuidVendor);
  const EFI_GUID capsule_guid =
      named && named->size() == sizeof(EFI_GUID) ? *ReadAt<EFI_GUID>(*named) : kDefaultCapsuleGuid;
  for (const Bytes hob : FindHobs(EFI_HOB_TYPE_UEFI_CAPSULE)) {
    const auto capsule = ReadCapsuleHob(hob);
    if (!capsule) continue;
    // The early boot phase left the capsule in memory that it describes; from here on it is read as bytes.
    const Bytes bytes(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(capsule->base)), capsule->length);
    if (const auto file = UpdateFileInCapsule(bytes, capsule_guid)) return file;
  }
  return std::nullopt;
}

// Searches the board's own code flash, where the processor maps it below 4 GiB, for the product's driver: through the
// LZMA-packed volume of the drivers, with the firmware's own openers of packed sections, as an update image is.
#include "platform/debug.h"
#include "platform/uefi/system_table.h"
#include "update/image_search.h"

namespace {

constexpr uint64_t kCodeFlashStart = 0xFFC84000;
constexpr uint64_t kCodeFlashEnd = uint64_t{1} << 32;
constexpr EFI_GUID kProductFile = Guid("0A7A81EF-4F92-4F6A-85CD-F22886FE3843");

}  // namespace

EFI_STATUS UpdateSearchEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const Bytes flash(reinterpret_cast<const uint8_t*>(kCodeFlashStart), kCodeFlashEnd - kCodeFlashStart);
  Bytes section;
  const EFI_STATUS status = FindSectionInImage(flash, &kProductFile, EFI_SECTION_PE32, &section);
  const Bytes image = EFI_ERROR(status) ? Bytes() : SectionData(section);
  Trace("update search: %r, %d bytes starting %a\n", status, image.size(),
        image.size() >= 2 && image[0] == 'M' && image[1] == 'Z' ? "MZ" : "otherwise");
  return EFI_SUCCESS;
}

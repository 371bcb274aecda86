// An update file comes from a drive, a download or a capsule. Looking for its flash driver stays within its bytes and
// within bounded time, depth and memory, whatever its volumes, files and sections claim; what is found is a whole
// section of the type sought.
#include <cstdlib>

#include "platform/uefi/section_extraction.h"
#include "tests/sim/firmware.h"
#include "tests/support/update_images.h"
#include "update/flash_image.h"
#include "update/image_search.h"

namespace {

constexpr EFI_GUID kDefaultCapsule = Guid("0A77A6AA-6371-55A2-A9A3-8E4E314E45F6");

void Require(bool holds) {
  if (!holds) std::abort();
}

bool Within(Bytes part, Bytes whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

sim::Firmware& PoweredOn() {
  static sim::Firmware* const firmware = [] {
    auto* powered = new sim::Firmware;
    InstallDecompress();
    InstallLzmaExtraction();
    return powered;
  }();
  return *firmware;
}

// A found section is whole: its header gives its size, and it is of the type sought.
void RequireSection(Bytes section, EFI_SECTION_TYPE type) {
  Require(section.size() >= 4 && section[3] == type);
  Require(SectionAt(section.data()).size() == section.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::Firmware& firmware = PoweredOn();
  const Bytes input(data, size);

  const Bytes image = FirmwareImageOf(input);
  Require(image.empty() || Within(image, input));
  if (const auto file = UpdateFileInCapsule(input, kDefaultCapsule)) Require(Within(*file, input));

  // Whatever a failed search unpacked is freed; a found section may keep the one buffer that holds it.
  const size_t blocks = firmware.PoolBlocks();
  Bytes section;
  if (FindSectionInImage(image, &kFlashDriverFileGuid, EFI_SECTION_PE32, &section) == EFI_SUCCESS) {
    RequireSection(section, EFI_SECTION_PE32);
    Require(firmware.PoolBlocks() == blocks + (Within(section, input) ? 0 : 1));
  } else {
    Require(firmware.PoolBlocks() == blocks);
  }

  const size_t streamed = firmware.PoolBlocks();
  if (FindSectionInImage(input, nullptr, EFI_SECTION_PE32, &section) == EFI_SUCCESS) {
    RequireSection(section, EFI_SECTION_PE32);
  } else {
    Require(firmware.PoolBlocks() == streamed);
  }

  Bytes file;
  if (FindFfsFileInImage(image, kFlashDriverFileGuid, &file) == EFI_SUCCESS) Require(file.size() >= 24);
  return 0;
}

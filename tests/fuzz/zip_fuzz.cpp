// Whatever a downloaded archive holds, its first entry is unpacked within its bounds, and only an image whose CRC-32
// matches its header is kept, under a name without folders.
#include <cstdlib>

#include "tests/sim/firmware.h"
#include "update/net/download.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Firmware* const firmware = new sim::Firmware;
  firmware->Machine().traces.clear();

  Buffer archive(data, data + size);
  HTTP_INSTANCE instance{};
  instance.Archive = archive.data();
  instance.ArchiveLength = archive.size();
  if (EFI_ERROR(UnzipRom(&instance))) {
    if (instance.Image) std::abort();
    return 0;
  }
  const auto entry = ReadZipEntry(archive);
  UINT32 crc = 0;
  gBS->CalculateCrc32(instance.Image, instance.ImageLength, &crc);
  if (!entry || crc != entry->crc32 || instance.ImageLength > entry->uncompressed_size) std::abort();
  for (const CHAR16* c = instance.SavedFileName; *c; ++c) {
    if (*c == u'/' || *c == u'\\') std::abort();
  }
  gBS->FreePool(instance.Image);
  return 0;
}

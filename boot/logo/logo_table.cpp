#include "boot/logo/logo_table.h"

#include <numeric>

#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "platform/bmp.h"
#include "platform/owners.h"

namespace {

using BootLogoTable = EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE;

constexpr UINT16 kBitsPerPixel = 24;
constexpr size_t kSmallestBitmapBuffer = 4 << 20;

BMP_HEADER BmpHeaderFor(const PixelImage& image) {
  const UINT32 pixel_bytes = BmpRowSize(image.width, kBitsPerPixel) * image.height;
  return {.signature = kBmpSignature,
          .file_size = UINT32{sizeof(BMP_HEADER)} + pixel_bytes,
          .pixel_offset = sizeof(BMP_HEADER),
          .info_size = sizeof(BMP_HEADER) - offsetof(BMP_HEADER, info_size),
          .width = static_cast<UINT32>(image.width),
          .height = static_cast<UINT32>(image.height),
          .planes = 1,
          .bits_per_pixel = kBitsPerPixel,
          .pixel_bytes = pixel_bytes};
}

PoolPtr<UINT8> CaptureLogoAsBmp(ScreenRectangle bounds) {
  PixelImage logo(bounds.Width(), bounds.Height());
  if (EFI_ERROR(gGraphicsOutput->Blt(gGraphicsOutput, logo.pixels.data(), EfiBltVideoToBltBuffer, bounds.left,
                                     bounds.top, 0, 0, logo.width, logo.height, 0))) {
    return nullptr;
  }
  const BMP_HEADER header = BmpHeaderFor(logo);
  auto file = AllocatePool(std::max<size_t>(header.file_size, kSmallestBitmapBuffer));
  if (!file) return nullptr;

  std::memcpy(file.get(), &header, sizeof(header));
  for (size_t row = 0; row < logo.height; ++row) {
    UINT8* out = file.get() + header.pixel_offset + row * BmpRowSize(logo.width, kBitsPerPixel);
    for (const auto& pixel : std::span(&logo.At(0, logo.height - 1 - row), logo.width)) {
      *out++ = pixel.Blue;
      *out++ = pixel.Green;
      *out++ = pixel.Red;
    }
  }
  return file;
}

BootLogoTable BuildBootLogoTable(const UINT8* bitmap, ScreenRectangle bounds) {
  BootLogoTable table = {.Header = {.Signature = {'B', 'G', 'R', 'T'},
                                    .Length = sizeof(BootLogoTable),
                                    .Revision = 1,
                                    .OemId = {'M', 'E', 'R', 'L', 'O', 'X'},
                                    .OemTableId = "Z O V ",
                                    .OemRevision = 0x01072009,
                                    .CreatorId = {'Z', 'O', 'V', ' '},
                                    .CreatorRevision = 0x00010013},
                         .Version = 1,
                         .Status = 1,
                         .ImageAddress = reinterpret_cast<UINTN>(bitmap),
                         .ImageOffsetX = static_cast<UINT32>(bounds.left),
                         .ImageOffsetY = static_cast<UINT32>(bounds.top)};
  const Bytes bytes = BytesOf(table);
  table.Header.Checksum = -std::accumulate(bytes.begin(), bytes.end(), 0);
  return table;
}

}  // namespace

void InstallBootLogoTable(ScreenRectangle bounds) {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || !gGraphicsOutput) return;
  auto bitmap = CaptureLogoAsBmp(bounds);
  if (!bitmap) return;
  auto table = CopyToPool<BootLogoTable>(BytesOf(BuildBootLogoTable(bitmap.get(), bounds)));
  if (!table || EFI_ERROR(acpi->InstallAcpiTable(acpi, table.get(), sizeof(*table), &gBootLogoTableKey))) return;
  gBootLogoTable = table.release();
  bitmap.release();  // The table owns it now.
}

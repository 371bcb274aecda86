#include "gui/capture/screen_picture.h"

#include <SkBitmap.h>

#include "platform/bmp.h"

namespace {

constexpr UINT32 kBmpInfoSize = 40;
constexpr UINT16 kBmpPlanes = 1;
constexpr UINT16 kBmpBitsPerPixel = 32;
constexpr UINT32 kBmpUncompressed = 0;

// The allocation is checked before any size is trusted: a screen of this firmware never comes near the limit.
constexpr size_t kLargestPicture = size_t{1} << 30;

}  // namespace

std::optional<SCREEN_PICTURE> CopyScreenPicture(const SkBitmap& screen) {
  if (!screen.getPixels() || screen.bytesPerPixel() != SCREEN_PICTURE::kBytesPerPixel) return std::nullopt;
  SCREEN_PICTURE picture{.width = static_cast<UINT32>(screen.width()), .height = static_cast<UINT32>(screen.height())};
  const size_t row_size = size_t{picture.width} * SCREEN_PICTURE::kBytesPerPixel;
  const size_t size = row_size * picture.height;
  if (size == 0 || size > kLargestPicture) return std::nullopt;
  picture.pixels = AllocatePool(size);
  if (!picture.pixels) return std::nullopt;
  const auto* source = static_cast<const UINT8*>(screen.getPixels());
  for (UINT32 row = 0; row < picture.height; ++row) {
    CopyBytes({picture.pixels.get() + row * row_size, row_size}, BytesAt(source + row * screen.rowBytes(), row_size));
  }
  return picture;
}

BMP_FILE MakeBmpFile(const SCREEN_PICTURE& picture) {
  const Bytes pixels = picture.Pixels();
  if (pixels.empty()) return {};
  const size_t size = sizeof(BMP_HEADER) + pixels.size();
  BMP_FILE file{.bytes = AllocatePool(size), .size = size};
  if (!file.bytes) return {};
  const BMP_HEADER header{
      .signature = kBmpSignature,
      .file_size = static_cast<UINT32>(size),
      .reserved = 0,
      .pixel_offset = sizeof(BMP_HEADER),
      .info_size = kBmpInfoSize,
      .width = picture.width,
      .height = picture.height,  // Positive: the rows are stored from the bottom up.
      .planes = kBmpPlanes,
      .bits_per_pixel = kBmpBitsPerPixel,
      .compression = kBmpUncompressed,
      .pixel_bytes = static_cast<UINT32>(pixels.size()),
      .pixels_per_meter = {0, 0},
      .colors_used = 0,
      .colors_important = 0,
  };
  const MutableBytes out(file.bytes.get(), size);
  CopyBytes(out, BytesOf(header));
  const size_t row_size = size_t{picture.width} * SCREEN_PICTURE::kBytesPerPixel;
  for (UINT32 row = 0; row < picture.height; ++row) {
    const size_t from = size_t{picture.height - 1 - row} * row_size;
    CopyBytes(out.subspan(sizeof(BMP_HEADER) + size_t{row} * row_size), pixels.subspan(from, row_size));
  }
  return file;
}

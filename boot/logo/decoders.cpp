#include "boot/logo/decoders.h"

#include "codec/jpeg_scan.h"
#include "platform/bmp.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

Pixel PixelFrom(Bytes blue_green_red) { return {blue_green_red[0], blue_green_red[1], blue_green_red[2], 0}; }

std::optional<Pixel> ReadPixel(Bytes row, size_t x, size_t depth, Bytes palette) {
  const size_t bit = x * depth;
  if (depth > 8) return PixelFrom(row.subspan(bit / 8));
  const size_t entry = (row[bit / 8] >> (8 - depth - bit % 8) & ((1 << depth) - 1)) * sizeof(Pixel);
  if (!Fits(entry, sizeof(Pixel), palette.size())) return std::nullopt;
  return PixelFrom(palette.subspan(entry));
}

}  // namespace

std::optional<PixelImage> ConvertBmpToBlt(Bytes file) {
  ByteReader in(file);
  const auto header = in.Read<BMP_HEADER>();
  const size_t depth = header.bits_per_pixel;
  const bool known_depth = depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32;
  if (header.signature != kBmpSignature || header.compression != 0 || !known_depth) return std::nullopt;
  if (!PixelImage::IsSaneSize(header.width, header.height)) return std::nullopt;

  const Bytes palette = in.Rest();
  const size_t row_size = BmpRowSize(header.width, depth);
  in.Seek(header.pixel_offset);
  const Bytes rows = in.Take(row_size * header.height);
  if (!in.Ok()) return std::nullopt;

  PixelImage image(header.width, header.height);
  for (size_t y = 0; y < image.height; ++y) {
    const Bytes row = rows.subspan((image.height - 1 - y) * row_size, row_size);
    for (size_t x = 0; x < image.width; ++x) {
      const auto pixel = ReadPixel(row, x, depth, palette);
      if (!pixel) return std::nullopt;
      image.At(x, y) = *pixel;
    }
  }
  return image;
}

std::optional<PixelImage> DecodeJpegImage(Bytes file) {
  const auto parsed = ParseJpegMarkers(file);
  return parsed ? DecodeJpegScan(*parsed) : std::nullopt;
}

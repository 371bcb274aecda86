#include "tests/sim/devices/png.h"

#include <zlib.h>

namespace sim {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
constexpr uint8_t kBitsPerChannel = 8;
constexpr uint8_t kTrueColor = 2;

uint32_t BigEndian(size_t value) { return __builtin_bswap32(static_cast<uint32_t>(value)); }

void AppendChunk(ByteWriter& file, std::string_view type, Bytes data) {
  const Buffer checked = ByteWriter().Append(ElementBytes(type)).Append(data).Finish();
  file.U32(BigEndian(data.size())).Append(checked).U32(BigEndian(crc32_z(0, checked.data(), checked.size())));
}

Buffer Deflate(Bytes data) {
  uLongf size = compressBound(data.size());
  Buffer packed(size);
  compress2(packed.data(), &size, data.data(), data.size(), Z_BEST_SPEED);
  packed.resize(size);
  return packed;
}

}  // namespace

Buffer EncodePng(std::span<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels, size_t width) {
  const size_t height = pixels.size() / width;
  Buffer rows(height * (1 + 3 * width));
  uint8_t* out = rows.data();
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* in = pixels.data();
  for (size_t y = 0; y < height; ++y) {
    ++out;  // Each row opens with its filter: none.
    for (size_t x = 0; x < width; ++x, ++in) {
      *out++ = in->Red;
      *out++ = in->Green;
      *out++ = in->Blue;
    }
  }

  ByteWriter header;
  header.U32(BigEndian(width)).U32(BigEndian(height)).U8(kBitsPerChannel).U8(kTrueColor).U8(0).U8(0).U8(0);
  ByteWriter file;
  file.Append(ElementBytes(kSignature));
  AppendChunk(file, "IHDR", header.Finish());
  AppendChunk(file, "IDAT", Deflate(rows));
  AppendChunk(file, "IEND", {});
  return file.Finish();
}

}  // namespace sim

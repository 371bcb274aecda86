#include "toolkit/images/image_decoder.h"

#include <SkCodec.h>
#include <SkColorPriv.h>

#include "codec/jpeg_scan.h"
#include "platform/bmp.h"

namespace {

constexpr int64_t kLongestSide = 4096;
constexpr size_t kLargestFile = 32 << 20;

constexpr std::string_view kPngStart = "\x89PNG";
constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";

std::string_view AsText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

bool DecodeWithSkia(Bytes file, SkBitmap& bitmap) {
  // Skia takes the stream over and deletes it; the analyzer cannot see that from here.
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
  const std::unique_ptr<SkCodec> codec(SkCodec::NewFromStream(new SkMemoryStream(file.data(), file.size())));
  if (!codec) return false;
  const SkImageInfo& stored = codec->getInfo();
  if (!SkImageDecoder::IsSaneSize(stored.width(), stored.height())) return false;
  const SkAlphaType alpha = stored.isOpaque() ? kOpaque_SkAlphaType : kPremul_SkAlphaType;
  if (!bitmap.tryAllocPixels(stored.makeColorType(kN32_SkColorType).makeAlphaType(alpha))) return false;
  if (codec->getEncodedFormat() != kPNG_SkEncodedFormat) {
    return codec->getPixels(bitmap.info(), bitmap.getPixels(), bitmap.rowBytes()) == SkCodec::kSuccess;
  }
  // By rows, because getPixels loses its row buffer when libpng jumps out of damaged data.
  return codec->startScanlineDecode(bitmap.info()) == SkCodec::kSuccess &&
         codec->getScanlines(bitmap.getPixels(), bitmap.height(), bitmap.rowBytes()) == bitmap.height();
}

class PngImageDecoder final : public SkImageDecoder {
  Format GetFormat() const override { return Format::Png; }

  bool OnDecode(Bytes file, SkBitmap& bitmap) const override {
    return AsText(file).starts_with(kPngStart) && DecodeWithSkia(PixelChunksOf(file), bitmap);
  }

  // Colour profiles and texts mean nothing to us, and the libraries would unpack and parse them at any size.
  static Buffer PixelChunksOf(Bytes file) {
    constexpr size_t kSignatureSize = 8, kChecksumSize = 4;
    constexpr std::string_view kWanted[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
    ByteReader in(file);
    ByteWriter out;
    out.Append(in.Take(kSignatureSize));
    while (!in.AtEnd()) {
      const size_t start = in.Position();
      const size_t size = in.BigU32();
      const std::string_view type = AsText(in.Take(4));
      in.Skip(size + kChecksumSize);
      if (in.Ok() && std::ranges::count(kWanted, type) != 0) out.Append(file.subspan(start, in.Position() - start));
    }
    return out.Finish();
  }
};

class BmpImageDecoder final : public SkImageDecoder {
  Format GetFormat() const override { return Format::Bmp; }

  bool OnDecode(Bytes file, SkBitmap& bitmap) const override {
    const auto header = ReadAt<BMP_HEADER>(file);
    return header && header->signature == kBmpSignature && ClaimsSaneSizes(*header, file.size()) &&
           DecodeWithSkia(file, bitmap);
  }

  // Merely to open a file, Skia allocates what the two sizes claim and a row; running out of memory is fatal.
  static bool ClaimsSaneSizes(const BMP_HEADER& header, size_t file_size) {
    constexpr size_t kShortestInfoWithLongSides = 16;  // The oldest header has 16-bit sides.
    return header.file_size <= file_size && header.info_size <= file_size &&
           (header.info_size < kShortestInfoWithLongSides || header.width <= kLongestSide);
  }
};

// Baseline JFIF files without restart intervals.
class JpegImageDecoder final : public SkImageDecoder {
  Format GetFormat() const override { return Format::Jpeg; }

  bool OnDecode(Bytes file, SkBitmap& bitmap) const override {
    const auto jpeg = ParseJpegMarkers(file);
    if (!jpeg || !jpeg->is_jfif || jpeg->restart_interval || !IsSaneSize(jpeg->width, jpeg->height)) return false;
    const auto picture = DecodeJpegScan(*jpeg);
    if (!picture || !bitmap.tryAllocN32Pixels(picture->width, picture->height, /*isOpaque=*/true)) return false;
    std::ranges::transform(picture->pixels, bitmap.getAddr32(0, 0),
                           [](const auto& pixel) { return SkPackARGB32(0xFF, pixel.Red, pixel.Green, pixel.Blue); });
    return true;
  }
};

}  // namespace

std::unique_ptr<SkImageDecoder> SkImageDecoder::Factory(SkStream& stream) {
  char first[kPngStart.size()];
  const std::string_view start(first, stream.read(first, sizeof(first)));
  stream.rewind();
  if (start.starts_with(kPngStart)) return std::make_unique<PngImageDecoder>();
  if (start.starts_with(kJpegStart)) return std::make_unique<JpegImageDecoder>();
  return std::make_unique<BmpImageDecoder>();
}

bool SkImageDecoder::IsSaneSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kLongestSide && height <= kLongestSide;
}

std::unique_ptr<SkBitmap> SkImageDecoder::Decode(SkStream& stream) const {
  if (stream.getLength() > kLargestFile) return nullptr;
  Buffer file(stream.getLength());
  if (file.empty() || stream.read(file.data(), file.size()) != file.size()) return nullptr;
  auto bitmap = std::make_unique<SkBitmap>();
  return OnDecode(file, *bitmap) ? std::move(bitmap) : nullptr;
}

std::unique_ptr<SkBitmap> DecodeImage(SkStream& stream) { return SkImageDecoder::Factory(stream)->Decode(stream); }

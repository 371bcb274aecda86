#include "codec/jpeg_scan.h"

#include <array>
#include <bit>

#include "codec/jpeg_math.h"

namespace {

constexpr size_t kBlockSide = 8;
using Block = std::array<int16_t, kBlockSide * kBlockSide>;

// For each place in a block, row by row, its coefficient's place in the coded order.
constexpr uint8_t kZigZag[] = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42, 3,  8,  12, 17, 25, 30,
                               41, 43, 9,  11, 18, 24, 31, 40, 44, 53, 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38,
                               46, 51, 55, 60, 21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

constexpr uint8_t kEndOfBlock = 0;
constexpr int kLevelShift = 128;

class BitReader {
 public:
  explicit BitReader(Bytes data) : in_(data) {}

  bool Ok() const { return in_.Ok(); }
  void Fail() { in_.Fail(); }
  void DropPadding() { bits_left_ = 0; }

  uint32_t ReadJpegBit() {
    if (bits_left_ == 0) {
      // 0xFF is data when a zero follows it. Otherwise the two are a marker, which is passed over.
      do byte_ = in_.U8();
      while (byte_ == 0xFF && in_.U8() != 0);
      bits_left_ = 8;
    }
    return byte_ >> --bits_left_ & 1;
  }

 private:
  ByteReader in_;
  uint8_t byte_ = 0;
  int bits_left_ = 0;
};

struct CodedValue {
  uint8_t symbol;  // The number of zeros before the value, and the value's size in bits.
  int16_t value;
};

uint8_t ReadSymbol(BitReader& bits, const HuffmanTable& table) {
  uint32_t code = 0;
  uint16_t length = 0;
  for (const HuffmanCode& row : table) {
    for (; length < row.length; ++length) code = code << 1 | bits.ReadJpegBit();
    if (row.code == code) return static_cast<uint8_t>(row.symbol);
  }
  bits.Fail();
  return kEndOfBlock;
}

CodedValue DecodeHuffmanValue(BitReader& bits, const HuffmanTable& table) {
  const uint8_t symbol = ReadSymbol(bits, table);
  const int size = symbol & 0x0F;
  int value = 0;
  for (int i = 0; i < size; ++i) value = value << 1 | static_cast<int>(bits.ReadJpegBit());
  const bool negative = size != 0 && value >> (size - 1) == 0;
  return {symbol, static_cast<int16_t>(negative ? value - ((1 << size) - 1) : value)};
}

struct Component {
  const JpegComponentTables& tables;
  int level_shift;
  int16_t predictor = 0;
};

Block DecodeJpegBlock(BitReader& bits, Component& component) {
  Block coded{};
  coded[0] = component.predictor =
      static_cast<int16_t>(component.predictor + DecodeHuffmanValue(bits, component.tables.dc).value);
  for (size_t place = 1; place < coded.size(); ++place) {
    const auto [symbol, value] = DecodeHuffmanValue(bits, component.tables.ac);
    place += symbol >> 4;
    if (symbol == kEndOfBlock || place >= coded.size()) break;
    coded[place] = value;
  }

  Block block;
  for (size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<int16_t>(coded[kZigZag[i]] * component.tables.quantization[kZigZag[i]]);
  }
  for (size_t row = 0; row < kBlockSide; ++row) InverseDct8(&block[row * kBlockSide], 1);
  for (size_t column = 0; column < kBlockSide; ++column) InverseDct8(&block[column], kBlockSide);
  for (int16_t& sample : block) sample = static_cast<int16_t>(sample + component.level_shift);
  return block;
}

// A coded unit is `scale` x `scale` luminance blocks, and one block of each chroma component stretched over them.
void DecodeJpegMcu(BitReader& bits, std::span<Component, 3> components, size_t scale, size_t left, size_t top,
                   PixelImage& image) {
  Block luma[4];
  for (size_t i = 0; i < scale * scale; ++i) luma[i] = DecodeJpegBlock(bits, components[0]);
  const Block cb = DecodeJpegBlock(bits, components[1]);
  const Block cr = DecodeJpegBlock(bits, components[2]);

  const size_t side = scale * kBlockSide;
  for (size_t y = 0; y < std::min(side, image.height - top); ++y) {
    for (size_t x = 0; x < std::min(side, image.width - left); ++x) {
      const Block& block = luma[y / kBlockSide * scale + x / kBlockSide];
      const size_t chroma = y / scale * kBlockSide + x / scale;
      const uint32_t rgb = YCbCrToRgb(block[y % kBlockSide * kBlockSide + x % kBlockSide], cb[chroma], cr[chroma]);
      image.At(left + x, top + y) = std::bit_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(rgb);
    }
  }
}

}  // namespace

std::optional<PixelImage> DecodeJpegScan(const JpegFile& file) {
  // A unit of 256 pixels takes more than a byte, so a file that claims more is refused before memory is taken for it.
  if (!PixelImage::IsSaneSize(file.width, file.height) || file.width * file.height / 256 > file.scan.size()) {
    return std::nullopt;
  }
  PixelImage image(file.width, file.height);
  BitReader bits(file.scan);
  Component components[] = {{file.luminance, kLevelShift}, {file.chrominance, 0}, {file.chrominance, 0}};
  const size_t scale = file.chroma_halved ? 2 : 1;
  const size_t restart_interval = file.restart_interval.value_or(0);
  size_t units = 0;
  for (size_t top = 0; top < image.height; top += scale * kBlockSide) {
    for (size_t left = 0; left < image.width; left += scale * kBlockSide) {
      DecodeJpegMcu(bits, components, scale, left, top, image);
      if (!bits.Ok()) return std::nullopt;
      if (restart_interval != 0 && ++units % restart_interval == 0) {
        bits.DropPadding();
        for (Component& component : components) component.predictor = 0;
      }
    }
  }
  return image;
}

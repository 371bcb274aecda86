// The files are the fuzzers' seeds. Other encoders made them from the two pictures described here.
#include "boot/logo/decoders.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "codec/jpeg_math.h"

namespace {

using Rgb = std::array<int, 3>;

Rgb Ramp(int x, int y) { return {20 + 6 * x, 230 - 11 * y, 60 + 3 * x + 4 * y}; }
Rgb Stripes(int x, int y) { return (x + 2 * y) % 3 == 0 ? Rgb{0, 0, 255} : Rgb{255, 0, 0}; }

Buffer Seed(const std::string& name) {
  std::ifstream file(SOURCE_DIR "/tests/fuzz/corpus/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return Buffer(std::istreambuf_iterator<char>(file), {});
}

std::optional<PixelImage> Decode(const std::string& name, Bytes file) {
  return name.starts_with("bmp") ? ConvertBmpToBlt(file) : DecodeJpegImage(file);
}

int LargestError(const PixelImage& image, Rgb (*picture)(int, int)) {
  int error = 0;
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 37; ++x) {
      const auto [red, green, blue] = picture(x, y);
      const auto& pixel = image.At(x, y);
      error = std::max({error, abs(pixel.Red - red), abs(pixel.Green - green), abs(pixel.Blue - blue)});
    }
  }
  return error;
}

TEST(LogoDecoders, AgreeWithOtherEncodersAndRefuseFilesThatAreCutShort) {
  const struct {
    std::string name;
    Rgb (*picture)(int, int);
    int tolerance;
  } cases[] = {
      {"bmp/1_bit", Stripes, 0}, {"bmp/4_bits", Stripes, 0}, {"bmp/8_bits", Stripes, 0}, {"bmp/24_bits", Ramp, 0},
      {"bmp/32_bits", Ramp, 0},  {"jpeg/full", Ramp, 10},    {"jpeg/halved", Ramp, 16},  {"jpeg/restarts", Ramp, 16},
  };
  for (const auto& [name, picture, tolerance] : cases) {
    SCOPED_TRACE(name);
    const Buffer file = Seed(name);
    const auto image = Decode(name, file);
    ASSERT_TRUE(image);
    ASSERT_EQ(std::pair(image->width, image->height), (std::pair<size_t, size_t>(37, 19)));
    EXPECT_LE(LargestError(*image, picture), tolerance);
    // The last two bytes of a JPEG file are only its end mark.
    for (size_t size = 0; size + 2 < file.size(); size += 7)
      EXPECT_FALSE(Decode(name, Bytes(file).first(size))) << size;
  }
}

TEST(LogoDecoders, RefuseOtherKindsOfJpeg) {
  for (const char* name : {"jpeg/wide_chroma", "jpeg/progressive", "jpeg/grey"}) {
    EXPECT_FALSE(DecodeJpegImage(Seed(name))) << name;
  }
}

TEST(LogoDecoders, ArithmeticIsExact) {
  EXPECT_EQ(YCbCrToRgb(255, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(YCbCrToRgb(100, 50, -100), 0x009ABCu);
  int16_t values[8] = {1024};
  InverseDct8(values, 1);
  for (const int16_t value : values) EXPECT_EQ(value, 362);
}

}  // namespace

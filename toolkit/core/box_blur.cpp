#include "toolkit/core/box_blur.h"

#include <SkBitmap.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRadius = 10;
constexpr unsigned kWindow = 2 * kRadius + 1;

// `line` is room to work in. The pixels at the ends count for those beyond them.
void BlurLine(uint32_t* pixels, int count, size_t stride, std::vector<uint32_t>& line) {
  line.resize(count + kWindow);
  for (int i = 0; i < std::ssize(line); ++i) line[i] = pixels[std::clamp(i - kRadius, 0, count - 1) * stride];
  int red = 0;
  int green = 0;
  int blue = 0;
  const auto add = [&](uint32_t pixel, int weight) {
    red += weight * static_cast<int>(SkColorGetR(pixel));
    green += weight * static_cast<int>(SkColorGetG(pixel));
    blue += weight * static_cast<int>(SkColorGetB(pixel));
  };
  for (unsigned i = 0; i < kWindow; ++i) add(line[i], 1);
  for (int i = 0; i < count; ++i) {
    pixels[i * stride] = SkColorSetRGB(red / kWindow, green / kWindow, blue / kWindow);
    add(line[i], -1);
    add(line[i + kWindow], 1);
  }
}

}  // namespace

void BoxBlur(SkBitmap& bitmap) {
  std::vector<uint32_t> line;
  for (int y = 0; y < bitmap.height(); ++y) BlurLine(bitmap.getAddr32(0, y), bitmap.width(), 1, line);
  for (int x = 0; x < bitmap.width(); ++x) {
    BlurLine(bitmap.getAddr32(x, 0), bitmap.height(), bitmap.rowBytesAsPixels(), line);
  }
}

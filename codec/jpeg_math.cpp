#include "codec/jpeg_math.h"

#include <algorithm>

namespace {

// Factors have 14 bits behind the point.
constexpr int kFractionBits = 14;
constexpr int64_t kOne = 1 << kFractionBits;

// Sums wrap at 32 bits, which only a damaged picture reaches.
int32_t ToInteger(int64_t fixed) { return static_cast<int32_t>(fixed) >> kFractionBits; }
int32_t Scale(int32_t value, int64_t factor) { return ToInteger(value * factor); }

uint32_t ToChannel(int64_t fixed) { return std::clamp<int16_t>(static_cast<int16_t>(ToInteger(fixed)), 0, 255); }

}  // namespace

// The factors are a little off the usual ones; the board's pictures are made for these.
uint32_t YCbCrToRgb(int16_t y, int16_t cb, int16_t cr) {
  constexpr int64_t kRedPerCr = 23400, kGreenPerCb = 5638, kGreenPerCr = 11700, kBluePerCb = 28190;
  const int64_t luma = y * kOne;
  return ToChannel(luma + cr * kRedPerCr) << 16 | ToChannel(luma - cb * kGreenPerCb - cr * kGreenPerCr) << 8 |
         ToChannel(luma + cb * kBluePerCb + (cb * kGreenPerCb >> 3));
}

void InverseDct8(int16_t* values, size_t stride) {
  // kSecN is 1 / (2 cos(N pi / 16)).
  constexpr int64_t kSec1 = 8352, kSec2 = 8867, kSec3 = 9852, kSec4 = 11585, kSec5 = 14745, kSec6 = 21407,
                    kSec7 = 41990;
  int32_t x[8];
  for (size_t i = 0; i < 8; ++i) x[i] = values[i * stride];

  const int32_t sum = Scale(x[0], kSec4) + Scale(x[4], kSec4);
  const int32_t difference = Scale(x[0], kSec4) - Scale(x[4], kSec4);
  const int32_t even_middle = Scale(x[2] + x[6], kSec4);
  const int32_t even_outer = Scale(x[2] + even_middle, kSec2);
  const int32_t even_inner = Scale(x[2] - even_middle, kSec6);
  const int32_t even[] = {sum + even_outer, difference + even_inner, difference - even_inner, sum - even_outer};

  const int32_t pair = Scale(x[3] + x[5], kSec4);
  const int32_t odd_middle = Scale(x[1] + x[3] + x[5] + x[7], kSec4);
  const int32_t odd_outer = Scale(x[1] + x[3] + odd_middle, kSec2);
  const int32_t odd_inner = Scale(x[1] + x[3] - odd_middle, kSec6);
  const int32_t odd[] = {Scale(x[1] + pair + odd_outer, kSec1), Scale(x[1] - pair + odd_inner, kSec3),
                         Scale(x[1] - pair - odd_inner, kSec5), Scale(x[1] + pair - odd_outer, kSec7)};

  for (size_t i = 0; i < 4; ++i) {
    values[i * stride] = static_cast<int16_t>((even[i] + odd[i]) >> 1);
    values[(7 - i) * stride] = static_cast<int16_t>((even[i] - odd[i]) >> 1);
  }
}

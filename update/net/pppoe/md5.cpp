// MD5 as RFC 1321 defines it, for CHAP's responses. It works in 64-byte blocks on the caller's buffer, with a fixed
// working area and no allocation.
#include <cstring>

#include "update/net/pppoe/client.h"

namespace {

constexpr size_t kBlockSize = 64;
constexpr size_t kLengthOffset = 56;  // Where the bit count goes in the last block.

constexpr UINT32 kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr UINT8 kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr UINT32 RotateLeft(UINT32 value, UINT8 count) { return value << count | value >> (32 - count); }

// Sixteen words, least significant byte first.
void MD5_Decode(const UINT8* block, UINT32 words[16]) {
  for (size_t i = 0; i < 16; ++i) {
    const UINT8* b = block + 4 * i;
    words[i] = b[0] | b[1] << 8 | b[2] << 16 | static_cast<UINT32>(b[3]) << 24;
  }
}

void MD5_Transform(UINT32 state[4], const UINT8* block) {
  UINT32 x[16];
  MD5_Decode(block, x);
  UINT32 a = state[0], b = state[1], c = state[2], d = state[3];
  for (UINT32 i = 0; i < 64; ++i) {
    const UINT32 round = i / 16;
    UINT32 f = 0;
    UINT32 g = 0;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
        break;
      default: f = c ^ (b | ~d); g = (7 * i) % 16;
    }
    const UINT32 rotated = RotateLeft(a + f + kSines[i] + x[g], kShifts[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void MD5_Digest(const UINT8* input, UINT32 length, UINT8 digest[kMd5DigestSize]) {
  UINT32 state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  size_t done = 0;
  for (; length - done >= kBlockSize; done += kBlockSize) MD5_Transform(state, input + done);

  // The rest, the 0x80 marker, zeros and the length in bits: one block, or two when the rest leaves no room.
  UINT8 tail[2 * kBlockSize] = {};
  const size_t rest = length - done;
  if (rest) std::memcpy(tail, input + done, rest);
  tail[rest] = 0x80;
  const size_t tail_size = rest < kLengthOffset ? kBlockSize : 2 * kBlockSize;
  const UINT64 bits = UINT64{length} * 8;
  for (size_t i = 0; i < 8; ++i) tail[tail_size - 8 + i] = static_cast<UINT8>(bits >> (8 * i));
  for (size_t offset = 0; offset < tail_size; offset += kBlockSize) MD5_Transform(state, tail + offset);

  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<UINT8>(state[i] >> (8 * j));
  }
}

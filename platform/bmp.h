// The start of a BMP file. The colour table, if any, follows it; rows are stored from the bottom up.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT16 kBmpSignature = 'B' | 'M' << 8;

struct [[gnu::packed]] BMP_HEADER {
  UINT16 signature;
  UINT32 file_size;
  UINT32 reserved;
  UINT32 pixel_offset;
  UINT32 info_size;  // Of the members from this one on.
  UINT32 width;
  UINT32 height;
  UINT16 planes;
  UINT16 bits_per_pixel;
  UINT32 compression;
  UINT32 pixel_bytes;
  UINT32 pixels_per_meter[2];
  UINT32 colors_used;
  UINT32 colors_important;
};
static_assert(sizeof(BMP_HEADER) == 54 && offsetof(BMP_HEADER, bits_per_pixel) == 28);

// Rows are padded to whole 32-bit words.
constexpr size_t BmpRowSize(size_t width, size_t bits_per_pixel) { return (width * bits_per_pixel + 31) / 32 * 4; }

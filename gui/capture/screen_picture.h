// A copy of what the screen shows, and that copy as an uncompressed 32-bit BMP file, which any picture viewer opens.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/owners.h"

class SkBitmap;

// Pixels of 4 bytes (blue, green, red, alpha), `width` to a row, the top row first.
struct SCREEN_PICTURE {
  UINT32 width = 0;
  UINT32 height = 0;
  PoolPtr<UINT8> pixels;

  size_t PixelCount() const { return size_t{width} * height; }
  Bytes Pixels() const { return BytesAt(pixels.get(), pixels ? PixelCount() * kBytesPerPixel : 0); }

  static constexpr size_t kBytesPerPixel = 4;
};

// Nothing when the copy does not fit in memory.
std::optional<SCREEN_PICTURE> CopyScreenPicture(const SkBitmap& screen);

// The picture as a BMP file: its 54-byte header, then the rows from the bottom of the screen up. Empty when the
// memory for it cannot be had.
struct BMP_FILE {
  PoolPtr<UINT8> bytes;
  size_t size = 0;

  Bytes Content() const { return BytesAt(bytes.get(), bytes ? size : 0); }
};
BMP_FILE MakeBmpFile(const SCREEN_PICTURE& picture);

// From a PNG, BMP or JPEG file to a bitmap. The file may come from anybody's USB drive, so nothing in it is trusted.
#pragma once

#include <SkBitmap.h>
#include <SkStream.h>

#include <memory>

#include "platform/bytes.h"

class SkImageDecoder {
 public:
  enum class Format { Bmp, Jpeg, Png };

  // Chooses by the first bytes, and rewinds. Whatever is neither PNG nor JPEG gets the BMP decoder.
  static std::unique_ptr<SkImageDecoder> Factory(SkStream& stream);

  // For sizes from a file: not empty, and not absurd for a screen.
  static bool IsSaneSize(int64_t width, int64_t height);

  virtual ~SkImageDecoder() = default;

  virtual Format GetFormat() const = 0;

  // The whole stream as premultiplied 32-bit ARGB; null on failure.
  std::unique_ptr<SkBitmap> Decode(SkStream& stream) const;

 private:
  virtual bool OnDecode(Bytes file, SkBitmap& bitmap) const = 0;
};

// Both steps in one.
std::unique_ptr<SkBitmap> DecodeImage(SkStream& stream);

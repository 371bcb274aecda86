// A picture in the form that graphics output takes: rows from the top, without padding.
#pragma once

#include <vector>

#include "platform/uefi/graphics.h"

struct PixelImage {
  // For sizes from a file: not empty, and no more pixels than an 8K screen has, since running out of memory is fatal.
  static bool IsSaneSize(uint64_t width, uint64_t height) {
    constexpr uint64_t kMostPixels = 7680 * 4320;
    return width != 0 && height != 0 && width <= kMostPixels / height;
  }

  PixelImage(size_t width, size_t height) : width(width), height(height), pixels(width * height) {}

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL& At(size_t x, size_t y) { return pixels[y * width + x]; }
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL& At(size_t x, size_t y) const { return pixels[y * width + x]; }

  size_t width;
  size_t height;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels;
};

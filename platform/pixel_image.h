// A picture in the form that graphics output takes: rows from the top, without padding.
#pragma once

#include <vector>

#include "platform/uefi/graphics.h"

struct PixelImage {
  PixelImage(size_t width, size_t height) : width(width), height(height), pixels(width * height) {}

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL& At(size_t x, size_t y) { return pixels[y * width + x]; }
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL& At(size_t x, size_t y) const { return pixels[y * width + x]; }

  size_t width;
  size_t height;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels;
};

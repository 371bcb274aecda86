// Putting pictures on the graphics screen.
#pragma once

#include <optional>

#include "boot/logo/graphics_modes.h"
#include "platform/bytes.h"
#include "platform/pixel_image.h"
#include "platform/protocols/post_services.h"

// `x` and `y` are the distances from the edges that the alignment names; a centred direction ignores its one.
struct ImagePlacement {
  ImageAlignment alignment;
  UINTN x = 0;
  UINTN y = 0;
};

// The right and bottom edges lie just outside. Never empty.
struct ScreenRectangle {
  size_t left;
  size_t top;
  size_t right;
  size_t bottom;

  size_t Width() const { return right - left; }
  size_t Height() const { return bottom - top; }
};

enum class ImageFit {
  AsItIs,      // A picture larger than the screen is not drawn.
  ChangeMode,  // The same, after trying the mode that is closest to its size.
  Scale,       // To the logo's share of the screen.
};

struct DrawResult {
  EFI_STATUS status;
  std::optional<ScreenRectangle> drawn;
};

// Draws as much of `image` as falls on the screen, and tells where that is.
std::optional<ScreenRectangle> BlitImageAligned(const PixelImage& image, ImagePlacement placement);

// Draws a BMP or JPEG file. EFI_UNSUPPORTED for any other or a damaged one, and without graphics output.
DrawResult DrawPostImage(Bytes file, ImagePlacement placement, ImageFit fit);

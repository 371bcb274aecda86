#include "boot/logo/post_images.h"

#include <algorithm>

#include "boot/logo/decoders.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/host.h"

namespace {

// A logo takes up to four tenths of the screen in each direction.
size_t LogoShare(size_t length) { return length * 4 / 10; }

// Its middle is at the golden section of the screen's height, which the eye takes for the centre.
INT64 LogoTop(INT64 screen_height, INT64 height) { return screen_height * 382 / 1000 - height / 2; }

struct Point {
  INT64 x;
  INT64 y;
};

// Other drivers' distances may be negative, or so large that sums of them would overflow.
INT64 SignedDistance(UINTN distance) { return std::clamp<INT64>(distance, INT32_MIN, INT32_MAX); }

Point TopLeftCorner(const PixelImage& image, ImagePlacement placement, ScreenSize screen) {
  const INT64 spare_width = screen.width - image.width, spare_height = screen.height - image.height;
  const INT64 left = SignedDistance(placement.x), center = spare_width / 2, right = spare_width - left;
  const INT64 top = SignedDistance(placement.y), middle = spare_height / 2, bottom = spare_height - top;
  const bool logo_sized = image.width <= LogoShare(screen.width) && image.height <= LogoShare(screen.height);
  switch (placement.alignment) {
    case ImageAlignment::CenterTop: return {center, top};
    case ImageAlignment::RightTop: return {right, top};
    case ImageAlignment::CenterRight: return {right, middle};
    case ImageAlignment::RightBottom: return {right, bottom};
    case ImageAlignment::CenterBottom: return {center, bottom};
    case ImageAlignment::LeftBottom: return {left, bottom};
    case ImageAlignment::CenterLeft: return {left, middle};
    case ImageAlignment::Center: return {center, logo_sized ? LogoTop(screen.height, image.height) : middle};
    default: return {left, top};
  }
}

std::optional<PixelImage> DecodeImage(Bytes file) {
  auto bitmap = ConvertBmpToBlt(file);
  return bitmap ? std::move(bitmap) : DecodeJpegImage(file);
}

PixelImage ScaleToLogoSize(PixelImage image, ScreenSize screen) {
  size_t width = LogoShare(screen.width), height = LogoShare(screen.height);
  if (height * image.width >= width * image.height) {
    height = LogoShare(screen.width * image.height) / image.width;
  } else {
    width = LogoShare(screen.height * image.width) / image.height;
  }
  if (width == image.width && height == image.height) return image;
  PixelImage scaled(std::max<size_t>(width, 1), std::max<size_t>(height, 1));
  ScaleImageBilinear(image, scaled);
  return scaled;
}

bool FitsOnScreen(const PixelImage& image) {
  const ScreenSize screen = GetGraphicsResolution();
  return image.width <= screen.width && image.height <= screen.height;
}

}  // namespace

std::optional<ScreenRectangle> BlitImageAligned(const PixelImage& image, ImagePlacement placement) {
  const ScreenSize screen = GetGraphicsResolution();
  const Point corner = TopLeftCorner(image, placement, screen);
  const auto clip = [](INT64 position, size_t limit) -> size_t { return std::clamp<INT64>(position, 0, limit); };
  const ScreenRectangle area = {clip(corner.x, screen.width), clip(corner.y, screen.height),
                                clip(corner.x + image.width, screen.width),
                                clip(corner.y + image.height, screen.height)};
  if (area.Width() == 0 || area.Height() == 0) return std::nullopt;

  auto* pixels = const_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(image.pixels.data());
  gGraphicsOutput->Blt(gGraphicsOutput, pixels, EfiBltBufferToVideo, area.left - corner.x, area.top - corner.y,
                       area.left, area.top, area.Width(), area.Height(), image.width * sizeof(*pixels));
  return area;
}

DrawResult DrawPostImage(Bytes file, ImagePlacement placement, ImageFit fit) {
  LocateGraphicsOutput();
  if (!gGraphicsOutput) return {EFI_UNSUPPORTED};
  auto image = DecodeImage(file);
  if (!image) return {EFI_UNSUPPORTED};

  if (fit == ImageFit::ChangeMode && !FitsOnScreen(*image)) SetClosestGraphicsMode({image->width, image->height});
  const ScreenSize screen = GetGraphicsResolution();
  gLogoScreenSize = screen;

  if (fit == ImageFit::Scale) {
    image = ScaleToLogoSize(std::move(*image), screen);
    if (placement.alignment == ImageAlignment::CenterTop) placement.y = LogoTop(screen.height, image->height);
  }
  return {EFI_SUCCESS, FitsOnScreen(*image) ? BlitImageAligned(*image, placement) : std::nullopt};
}

size_t DrawPostImageAt(Bytes image, size_t x, size_t y) {
  const auto drawn = DrawPostImage(image, {ImageAlignment::LeftTop, x, y}, ImageFit::AsItIs).drawn;
  return drawn ? drawn->Height() : 0;
}

void DrawBmpImageAt(Bytes image, size_t x, size_t y) {
  LocateGraphicsOutput();
  if (const auto pixels = ConvertBmpToBlt(image)) BlitImageAligned(*pixels, {ImageAlignment::AtPoint, x, y});
}

// The picture formats of the power-on screen. A file that is damaged or of another kind gives nothing.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/pixel_image.h"

// Uncompressed, with 1, 4, 8, 24 or 32 bits to a pixel.
std::optional<PixelImage> ConvertBmpToBlt(Bytes file);

// Baseline, 4:4:4 or 4:2:0.
std::optional<PixelImage> DecodeJpegImage(Bytes file);

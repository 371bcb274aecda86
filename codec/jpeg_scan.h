// From a JPEG file's coded data to its pixels.
#pragma once

#include "codec/jpeg_markers.h"
#include "platform/pixel_image.h"

// Nothing when the data ends early or holds a code that no table has, and for a picture that is empty or too large.
std::optional<PixelImage> DecodeJpegScan(const JpegFile& file);

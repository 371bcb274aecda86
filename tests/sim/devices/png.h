// Pictures as PNG files, so that a person can look at what a test drew.
#pragma once

#include <span>

#include "platform/bytes.h"
#include "platform/uefi/graphics.h"

namespace sim {

// `pixels` are whole rows, the top one first.
Buffer EncodePng(std::span<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels, size_t width);

}  // namespace sim

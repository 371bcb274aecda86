// The fixed-point arithmetic of JPEG decoding. Results are defined to the bit, for any input.
#pragma once

#include <cstddef>
#include <cstdint>

// One pixel as 0x00RRGGBB. The chroma values are centred on zero.
uint32_t YCbCrToRgb(int16_t y, int16_t cb, int16_t cr);

// Transforms values[0], values[stride], ..., values[7 * stride] in place.
void InverseDct8(int16_t* values, size_t stride);

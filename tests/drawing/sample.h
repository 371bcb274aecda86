// A picture that takes every graphics library to draw: text in the nine languages, a gradient and a PNG.
#pragma once

#include "platform/bytes.h"

namespace sample {

inline constexpr int kWidth = 480;
inline constexpr int kHeight = 360;

// Draws it in the top left corner of the screen. False when something could not be loaded or a glyph is missing.
bool Draw(Bytes font);

}  // namespace sample

// Sizes are designed for 1024 x 768. The graphical setup sets these when it has chosen its screen mode.
#pragma once

inline float gHorizontalScale = 1;
inline float gVerticalScale = 1;

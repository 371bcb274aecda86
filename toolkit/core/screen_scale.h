// Sizes are designed for 1024 x 768. The graphical setup sets these when it has chosen its screen mode.
#pragma once

#include "platform/uefi/base.h"

inline float gHorizontalScale = 1;
inline float gVerticalScale = 1;

// The resolution of the mode in use.
inline UINT32 gScreenWidth = 1024;
inline UINT32 gScreenHeight = 768;

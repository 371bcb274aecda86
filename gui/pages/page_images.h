// The pictures of the front page, the boot pages and the boot menu, by their ids in the board's image package.
#pragma once

#include "platform/uefi/base.h"

namespace page_image {

// Behind the front page and the boot pages.
inline constexpr UINT16 kBackdrop = 2900;
// The front page's tiles.
inline constexpr UINT16 kEnterSetup = 2901;
inline constexpr UINT16 kContinue = 2902;
inline constexpr UINT16 kShell = 2903;
inline constexpr UINT16 kBootOrder = 2904;
inline constexpr UINT16 kBootMenu = 2905;
// The boot pages' way back, at rest and with the pointer or the focus on it.
inline constexpr UINT16 kBack = 2906;
inline constexpr UINT16 kBackHot = 2907;
// The device classes of boot options.
inline constexpr UINT16 kFloppy = 2910;
inline constexpr UINT16 kHardDisk = 2911;
inline constexpr UINT16 kOptical = 2912;
inline constexpr UINT16 kUsb = 2913;

}  // namespace page_image

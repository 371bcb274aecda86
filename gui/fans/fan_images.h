// The fan page's pictures, by their ids in the board's image package.
#pragma once

#include "platform/uefi/base.h"

namespace fan_image {

// A point of the manual curve, at rest, under the pointer and with the focus.
inline constexpr UINT16 kPoint = 1027;
inline constexpr UINT16 kPointHover = 1028;
inline constexpr UINT16 kPointFocused = 1029;
// The rail that joins the mode buttons.
inline constexpr UINT16 kModeRail = 1030;
// The chart's frame and grid while its controls can be used, and while the fan list has the focus.
inline constexpr UINT16 kActiveChart = 1031;
inline constexpr UINT16 kIdleChart = 1032;
// Behind the whole page, behind its controls, and the line between the fan list and the chart.
inline constexpr UINT16 kScreen = 1039;
inline constexpr UINT16 kBackground = 1033;
inline constexpr UINT16 kDivider = 1034;
// The fan-off box, clear and ticked, at rest and with the focus or the pointer.
inline constexpr UINT16 kFanOffClear = 1035;
inline constexpr UINT16 kFanOffClearFocused = 1036;
inline constexpr UINT16 kFanOffSet = 1037;
inline constexpr UINT16 kFanOffSetFocused = 1038;

}  // namespace fan_image

// The pictures that the product asks the board for, by their ids in its image package.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kDefaultImagePackageGuid = Guid("CC5840D2-D8EA-459E-BAF4-349AC710EBBE");

namespace image {

// Two animations, whose frames have the ids from their first one on.
inline constexpr UINT16 kFanAtRest = 2384;
inline constexpr UINT16 kFirstFanFrames = 2385;
inline constexpr UINT16 kSecondFanFrames = 2415;
inline constexpr UINT16 kLastFanFrame = 2444;
inline constexpr UINTN kFanFrameCount = 28;

inline constexpr UINT16 kCursorArrow = 2560;
inline constexpr UINT16 kCursorHand = 2561;

// The combo box's arrow, in its states.
inline constexpr UINT16 kComboArrow = 2760;
inline constexpr UINT16 kComboArrowFocused = 2761;
inline constexpr UINT16 kComboArrowHover = 2762;
inline constexpr UINT16 kComboArrowDisabled = 2763;

// The marks of tree nodes: the expander in its two states, and the button that shows while the pointer is over a node.
inline constexpr UINT16 kTreeCollapsed = 2600;
inline constexpr UINT16 kTreeExpanded = 2601;
inline constexpr UINT16 kTreeButton = 2602;
inline constexpr UINT16 kTreeButtonHot = 2603;

// The track of a switch in each look, on and off.
inline constexpr UINT16 kSwitchOn = 2620;
inline constexpr UINT16 kSwitchOff = 2621;
inline constexpr UINT16 kSwitchFocusedOn = 2622;
inline constexpr UINT16 kSwitchFocusedOff = 2623;
inline constexpr UINT16 kSwitchDisabledOn = 2624;
inline constexpr UINT16 kSwitchDisabledOff = 2625;
inline constexpr UINT16 kSwitchHoverOn = 2626;
inline constexpr UINT16 kSwitchHoverOff = 2627;
inline constexpr UINT16 kSwitchHoverFocusedOn = 2628;
inline constexpr UINT16 kSwitchHoverFocusedOff = 2629;

// The button of the clock, at rest and under the pointer or the focus.
inline constexpr UINT16 kClockIcon = 2630;
inline constexpr UINT16 kClockIconFocused = 2631;

}  // namespace image

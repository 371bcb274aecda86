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

// A spinner steps down from the first frame of its set.
inline constexpr UINT16 kSpinnerFirstFrame = 1844;
inline constexpr UINT16 kSpinnerFrameCount = 6;
inline constexpr UINT16 kLargeSpinnerFirstFrame = 1854;
inline constexpr UINT16 kLargeSpinnerFrameCount = 10;

// What fills the area under a fan graph's history.
inline constexpr UINT16 kFanHistoryFill = 1838;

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

// The favourites editor's tree tool bar: a page up and down, and the button that opens or folds every entry, at rest,
// under the pointer and with the focus.
inline constexpr UINT16 kTreePageUp = 2693;
inline constexpr UINT16 kTreePageUpHot = 2694;
inline constexpr UINT16 kTreePageDown = 2695;
inline constexpr UINT16 kTreePageDownHot = 2696;
inline constexpr UINT16 kExpandAll = 522;
inline constexpr UINT16 kExpandAllHover = 523;
inline constexpr UINT16 kExpandAllFocused = 524;
inline constexpr UINT16 kCollapseAll = 525;
inline constexpr UINT16 kCollapseAllHover = 526;
inline constexpr UINT16 kCollapseAllFocused = 527;

// The dial scale's own face, and the needle with its cap, which point up and turn about the middle.
inline constexpr UINT16 kDialFace = 2680;
inline constexpr UINT16 kDialNeedle = 2681;
inline constexpr UINT16 kDialCap = 2682;

// The mark that removes a list entry, at rest and under the pointer, and a star for a favourite entry.
inline constexpr UINT16 kRemoveMark = 2690;
inline constexpr UINT16 kRemoveMarkHot = 2691;
inline constexpr UINT16 kFavouriteStar = 2692;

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

// The buttons of the date and time editors' popup: + and - in each state, and the surface of Set and Cancel.
inline constexpr UINT16 kDateStepUp = 2780;
inline constexpr UINT16 kDateStepUpHover = 2781;
inline constexpr UINT16 kDateStepUpFocused = 2782;
inline constexpr UINT16 kDateStepDown = 2783;
inline constexpr UINT16 kDateStepDownHover = 2784;
inline constexpr UINT16 kDateStepDownFocused = 2785;
inline constexpr UINT16 kDateAction = 2786;
inline constexpr UINT16 kDateActionHover = 2787;
inline constexpr UINT16 kDateActionFocused = 2788;

// The advanced mode's frame: its backgrounds and marks, the toolbar's surface and the icons of its buttons at rest and
// with the focus or the pointer.
inline constexpr UINT16 kPageBackground = 2;
inline constexpr UINT16 kFrameBackground = 3;
inline constexpr UINT16 kFrameSmallLogo = 4;
inline constexpr UINT16 kFrameTitle = 5;
inline constexpr UINT16 kHelpIcon = 6;
inline constexpr UINT16 kFrameDivider = 7;  // Upright, between groups of a bar.
inline constexpr UINT16 kSubmenuArrow = 8;
inline constexpr UINT16 kBackArrow = 9;
inline constexpr UINT16 kMonitorIcon = 10;
inline constexpr UINT16 kMonitorSeparator = 11;
inline constexpr UINT16 kFrameBars = 12;  // The lines under the top bar and over the bottom bar.
inline constexpr UINT16 kToolbarBackground = 2563;
inline constexpr UINT16 kFaqPicture = 2573;
inline constexpr UINT16 kLanguageIcon = 771;
inline constexpr UINT16 kLanguageIconHot = 772;
inline constexpr UINT16 kFavoritesIcon = 773;
inline constexpr UINT16 kFavoritesIconHot = 774;
inline constexpr UINT16 kFanIcon = 775;
inline constexpr UINT16 kFanIconHot = 776;
inline constexpr UINT16 kHotKeysIcon = 777;
inline constexpr UINT16 kHotKeysIconHot = 778;
inline constexpr UINT16 kFaqIcon = 779;
inline constexpr UINT16 kFaqIconHot = 780;

// The Internet update's connection types at rest, with the focus and chosen (or under the pointer); DHCP shares the
// update-method page's Internet picture. And the picture beside an offered download.
inline constexpr UINT16 kDhcpButton = 2564;
inline constexpr UINT16 kDhcpButtonFocused = 2565;
inline constexpr UINT16 kDhcpButtonChosen = 2566;
inline constexpr UINT16 kPppoeButton = 2567;
inline constexpr UINT16 kPppoeButtonFocused = 2568;
inline constexpr UINT16 kPppoeButtonChosen = 2569;
inline constexpr UINT16 kFixedIpButton = 2570;
inline constexpr UINT16 kFixedIpButtonFocused = 2571;
inline constexpr UINT16 kFixedIpButtonChosen = 2572;
inline constexpr UINT16 kDownloadPicture = 2584;

}  // namespace image

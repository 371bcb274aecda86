// The fan control page: a chart of each fan's curve, the list of fans, the five modes, the drive switch and the
// fan-off choice. A chosen mode, an applied curve or another drive reach the settings and the chip at once.
#pragma once

#include "gui/fans/fan_profiles.h"
#include "gui/menu/menu_types.h"

// The chart's plot area as the setup is designed: 0-100 degrees across, duty 0-255 upwards.
inline constexpr UINT32 kChartWidth = 495;
inline constexpr UINT32 kChartHeight = 246;

// Between a curve (temperatures, then duties) and chart pixels (x, then y from the top).
void CurveToPixels(UINT32 curve[10], UINT32 width, UINT32 height);
void PixelsToCurve(UINT32 curve[10]);
void ProfileToPixels(FAN_PROFILE& profile);

// Builds the page afresh from the settings and shows it.
void OpenFanPage();
// The fan buttons of the advanced frame and of the easy page.
void OnFanButton(MENU_ITEM& item, const Value* hover);
// The page's root while it exists.
extern MENU_NODE* gFanPage;

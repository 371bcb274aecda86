// The five-point fan curves that the fan-curve editor edits and the fan-profile graph previews: the record that the fan
// page hands both of them, the scales between a chart's pixels and temperature or duty, and the outline of a curve.
//
// The record holds positions on a chart of 495 x 246 pixels as the setup is designed (1024 x 768). On another screen a
// chart is as much larger as the screen is, so positions on the screen go through the scale factors first.
#pragma once

#include <SkPoint.h>

#include <array>
#include <cstddef>
#include <span>

#include "platform/uefi/base.h"

// The editor's modes, and the curve that each shows.
enum class FanMode : uint32_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };

struct FAN_CURVE_POINTS {
  UINT32 x[5];  // Temperature, from the chart's left.
  UINT32 y[5];  // Duty, from the chart's top: the higher the point, the faster the fan.
};

// A fan's profile with its curves in chart pixels, in the layout that the fan page keeps its profiles in.
struct FAN_CURVE_BLOCK {
  UINT32 fan_id;
  UINT32 mode;     // The mode that the graph shows.
  UINT32 variant;  // How the fan is driven, as the fan page counts.
  UINT8 fan_off_capable;
  UINT8 fan_off;  // The manual curve starts with a step: the fan stands still up to its first point.
  UINT8 reserved[2];
  FAN_CURVE_POINTS standard;
  FAN_CURVE_POINTS turbo;
  FAN_CURVE_POINTS silent;
  FAN_CURVE_POINTS full_speed;
  FAN_CURVE_POINTS manual;  // The restore copy of the editor's points.
  UINT32 manual_start;
  UINT32 minimum_duty;
};
static_assert(sizeof(FAN_CURVE_BLOCK) == 224 && offsetof(FAN_CURVE_BLOCK, variant) == 8 &&
              offsetof(FAN_CURVE_BLOCK, fan_off) == 13 && offsetof(FAN_CURVE_BLOCK, standard) == 16 &&
              offsetof(FAN_CURVE_BLOCK, turbo) == 56 && offsetof(FAN_CURVE_BLOCK, silent) == 96 &&
              offsetof(FAN_CURVE_BLOCK, full_speed) == 136 && offsetof(FAN_CURVE_BLOCK, manual) == 176 &&
              offsetof(FAN_CURVE_BLOCK, manual_start) == 216);

namespace fan_curve {

inline constexpr int kChartWidth = 495;   // 0 to 100 degrees.
inline constexpr int kChartHeight = 246;  // 100 to 0 percent.
inline constexpr int kPointCount = 5;

// Chart pixels, as designed.
int TemperatureAt(int x);
int XOfTemperature(int temperature);
int DutyAt(int y);

// Between the screen's pixels and the chart's.
int ToChartX(int screen_x);
int ToChartY(int screen_y);
int ToScreenX(int chart_x);
int ToScreenY(int chart_y);

// The curve of a preset mode, or null for the manual mode and unknown ones.
const FAN_CURVE_POINTS* PresetCurve(const FAN_CURVE_BLOCK& block, FanMode mode);

// Where the curve is drawn, and how tall and wide its box is.
struct Frame {
  int left;    // From the box's left to the chart's.
  int top;     // From the box's top to the chart's.
  int height;  // Of the box: the curve starts at its bottom, less `top`.
  int width;   // Of the box: the curve ends at its right, less `left`.
};

using Outline = std::array<SkPoint, 8>;

// A preset curve: from the bottom up to the first point, through the five, and level to the right. `points` are on the
// screen, relative to the chart.
Outline PresetOutline(const Frame& frame, std::span<const SkIPoint, kPointCount> points);
// The manual curve starts at its second point, with a step when the fan stands still below it.
Outline ManualOutline(const Frame& frame, std::span<const SkIPoint, kPointCount> points, bool step);
// Chart pixels of the record, on the screen.
std::array<SkIPoint, kPointCount> ScreenPoints(const FAN_CURVE_POINTS& curve);

}  // namespace fan_curve

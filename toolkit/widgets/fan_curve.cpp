#include "toolkit/widgets/fan_curve.h"

#include <cmath>

#include "toolkit/core/screen_scale.h"

namespace fan_curve {

namespace {

constexpr double kFullScale = 100;  // Degrees and percent alike.

// Halves round up, as the fan page rounds when it turns pixels into settings. A cast rather than lround, so that a
// value below zero keeps the result that it has always had.
int Rounded(double value) { return static_cast<int>(value + 0.5); }  // NOLINT(bugprone-incorrect-roundings)

int Scaled(int value, float scale) { return static_cast<int>(std::lround(value * static_cast<double>(scale))); }

int Unscaled(int value, float scale) {
  return scale > 0 ? static_cast<int>(std::lround(value / static_cast<double>(scale))) : value;
}

}  // namespace

int TemperatureAt(int x) { return Rounded(x * kFullScale / kChartWidth); }
int XOfTemperature(int temperature) { return Rounded(temperature * kChartWidth / kFullScale); }
int DutyAt(int y) { return Rounded((kChartHeight - y) * kFullScale / kChartHeight); }

int ToChartX(int screen_x) { return Unscaled(screen_x, gHorizontalScale); }
int ToChartY(int screen_y) { return Unscaled(screen_y, gVerticalScale); }
int ToScreenX(int chart_x) { return Scaled(chart_x, gHorizontalScale); }
int ToScreenY(int chart_y) { return Scaled(chart_y, gVerticalScale); }

const FAN_CURVE_POINTS* PresetCurve(const FAN_CURVE_BLOCK& block, FanMode mode) {
  switch (mode) {
    case FanMode::Standard: return &block.standard;
    case FanMode::Silent: return &block.silent;
    case FanMode::Turbo: return &block.turbo;
    case FanMode::FullSpeed: return &block.full_speed;
    case FanMode::Manual: break;
  }
  return nullptr;
}

std::array<SkIPoint, kPointCount> ScreenPoints(const FAN_CURVE_POINTS& curve) {
  std::array<SkIPoint, kPointCount> points;
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = {ToScreenX(static_cast<int>(curve.x[i])), ToScreenY(static_cast<int>(curve.y[i]))};
  }
  return points;
}

namespace {

SkPoint At(const Frame& frame, SkIPoint point) {
  return SkPoint::Make(SkIntToScalar(frame.left + point.x()), SkIntToScalar(frame.top + point.y()));
}

SkPoint Bottom(const Frame& frame, int x) {
  return SkPoint::Make(SkIntToScalar(frame.left + x), SkIntToScalar(frame.height - frame.top));
}

SkPoint Level(const Frame& frame, SkIPoint point) {
  return SkPoint::Make(SkIntToScalar(frame.width - frame.left), SkIntToScalar(frame.top + point.y()));
}

}  // namespace

Outline PresetOutline(const Frame& frame, std::span<const SkIPoint, kPointCount> points) {
  return {Bottom(frame, 0),     At(frame, {0, points[0].y()}), At(frame, points[0]), At(frame, points[1]),
          At(frame, points[2]), At(frame, points[3]),          At(frame, points[4]), Level(frame, points[4])};
}

Outline ManualOutline(const Frame& frame, std::span<const SkIPoint, kPointCount> points, bool step) {
  const SkPoint rise = step ? Bottom(frame, points[1].x()) : At(frame, {0, points[1].y()});
  return {Bottom(frame, 0),     rise,
          At(frame, points[1]), At(frame, points[1]),
          At(frame, points[2]), At(frame, points[3]),
          At(frame, points[4]), Level(frame, points[4])};
}

}  // namespace fan_curve

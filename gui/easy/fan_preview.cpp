// The easy page's view of the fans' profiles: the CPU fan's curves, scaled from degrees and duties to the small plot
// of the page's fan graph.
#include <algorithm>

#include "gui/easy/easy_state.h"
#include "gui/fans/fan_profiles.h"

namespace {

constexpr UINT32 kMaximumDuty = 255;
constexpr UINT32 kHundredDegrees = 100;

}  // namespace

std::optional<Buffer> EasyFanCurveRecord(int plot_width, int plot_height) {
  BuildFanProfiles();
  std::array<FAN_PROFILE, 2>* profiles = ActiveFanProfiles();
  if (!profiles || plot_width <= 0 || plot_height <= 0) return std::nullopt;
  // The graph reads the profile's own layout, with each point in plot pixels: the temperature from the left, the
  // duty from the top.
  FAN_PROFILE scaled = (*profiles)[0];
  for (FAN_CURVE& curve : scaled.curves) {
    for (size_t point = 0; point < std::size(curve.temperature); ++point) {
      const UINT32 temperature = std::min(curve.temperature[point], kHundredDegrees);
      const UINT32 duty = std::min(curve.duty[point], kMaximumDuty);
      curve.temperature[point] = temperature * static_cast<UINT32>(plot_width) / kHundredDegrees;
      curve.duty[point] = static_cast<UINT32>(plot_height) - duty * static_cast<UINT32>(plot_height) / kMaximumDuty;
    }
  }
  return ToBuffer(BytesOf(scaled));
}

// Whatever the fan settings, the fan configuration and the calibration hold, the profiles stay within the chart and
// every mode programs the chip without reading past what it was given.
#include <cstdlib>

#include "gui/fans/fan_programming.h"

namespace {

EFI_STATUS EFIAPI ReadNothing(UINT8, UINT8, UINT8* value) {
  *value = 0;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI WriteNothing(UINT8, UINT8, UINT8) { return EFI_SUCCESS; }

// The input is cut into five parts, each as long as its leading byte says: the settings, the configuration, the
// calibration data, the calibration flags and the chip's features; a length of 255 leaves that part out.
std::optional<Bytes> Part(ByteReader& in) {
  constexpr UINT8 kMissing = 255;
  const UINT8 size = in.U8();
  if (size == kMissing) return std::nullopt;
  const Bytes part = in.Take(std::min<size_t>(size, in.Remaining()));
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader in({data, size});
  const auto settings = Part(in).value_or(Bytes{});
  const auto config = Part(in).value_or(Bytes{});
  const auto calibration_data = Part(in);
  const auto calibration_flag = Part(in);
  const auto features = Part(in);
  const auto inputs = ReadFanInputs(settings, config, calibration_data, calibration_flag, features);
  if (!inputs) return 0;
  FAN_PROFILE_SET set = InitialFanProfiles();
  MakeFanProfiles(set, *inputs);
  HARDWARE_MONITOR_PROTOCOL chip{{}, ReadNothing, WriteNothing};
  FanChip programs(chip);
  for (const FAN_PROFILE& profile : set.active) {
    const FAN_CURVE& manual = profile.curves[kManualCurve];
    if (manual.temperature[4] > 75 || manual.duty[4] != 255) std::abort();
    for (UINT32 mode = kFanStandard; mode <= kFanFullSpeed; ++mode) {
      programs.ProgramCpuFan(profile, mode);
      programs.ProgramChassisFan(profile, mode, profile.fan_off_enabled);
      const FAN_CURVE clamped = ClampManualCurve(manual, profile);
      for (const UINT32 duty : clamped.duty) {
        if (duty > 255) std::abort();
      }
    }
  }
  return 0;
}

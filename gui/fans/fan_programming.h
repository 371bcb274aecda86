// How the fans' profiles are made and how a chosen curve reaches the hardware-monitor chip: the bytes of the fan
// settings read through one bounded reader, the rules that keep a manual curve sensible, and the chip's register
// writes for each kind of curve.
#pragma once

#include <optional>
#include <type_traits>

#include "gui/fans/fan_profiles.h"
#include "platform/bytes.h"
#include "platform/protocols/hardware_monitor.h"
#include "platform/variables/fan_settings.h"

// What the profiles are built from. The fan settings and the fan configuration must be whole; the others may be
// missing, which counts as not calibrated and as fans driven by pulse width.
struct FAN_INPUTS {
  FAN_SETTINGS_VARIABLE settings;
  FAN_CONFIG_VARIABLE config;
  std::optional<FAN_CALIBRATE_DATA> calibration_data;
  FAN_CALIBRATE_FLAG calibration_flag;
  std::optional<HWM_FEATURES_VARIABLE> features;
};
// Null when the fan settings or the fan configuration are shorter than their layout; longer ones are read up to it.
// The calibration and the chip's features count only when they have exactly their size.
std::optional<FAN_INPUTS> ReadFanInputs(Bytes settings, Bytes config, std::optional<Bytes> calibration_data,
                                        std::optional<Bytes> calibration_flag, std::optional<Bytes> features);

// One fan's part of the fan settings (fan 0 the CPU's, 1 the chassis'), read from a const variable or written to a
// working one. The middle and lower points have one entry for each drive, pulse width first.
template <typename Settings>
struct FanSettingFields {
  template <typename T>
  using Field = std::conditional_t<std::is_const_v<Settings>, const T, T>;
  Field<FanControl>& control;
  Field<UINT8>& mode;
  Field<UINT8>& upper_temperature;
  Field<UINT8>& upper_duty;
  Field<UINT8>* middle_temperature;
  Field<UINT8>* middle_duty;
  Field<UINT8>* lower_temperature;
  Field<UINT8>* lower_duty;
};

template <typename Settings>
  requires std::is_same_v<std::remove_const_t<Settings>, FAN_SETTINGS_VARIABLE>
FanSettingFields<Settings> FanFieldsOf(Settings& s, size_t fan) {
  if (fan == 0) {
    return {s.cpu_control,           s.cpu_profile_mode,       s.cpu_upper_temperature,
            s.cpu_upper_duty,        s.cpu_middle_temperature, s.cpu_middle_duty,
            s.cpu_lower_temperature, s.cpu_lower_duty};
  }
  return {s.chassis_control,           s.chassis_profile_mode,       s.chassis_upper_temperature,
          s.chassis_upper_duty,        s.chassis_middle_temperature, s.chassis_middle_duty,
          s.chassis_lower_temperature, s.chassis_lower_duty};
}

// The four stored profiles (CPU PWM, CPU DC, chassis PWM, chassis DC) and the two active ones.
struct FAN_PROFILE_SET {
  FAN_PROFILE stored[2][2];  // [fan index][dc]
  std::array<FAN_PROFILE, 2> active;
  bool dc[2];  // Of each fan, what the settings chose.
};
// The stored profiles as they are before the first build.
FAN_PROFILE_SET InitialFanProfiles();
// Rebuilds the profiles of `set` from the inputs; a stored profile keeps the minimum duty that the calibration does
// not give it.
void MakeFanProfiles(FAN_PROFILE_SET& set, const FAN_INPUTS& inputs);

// Truncates toward zero, as the curves' single-precision arithmetic does, without passing either end of a UINT32.
UINT32 TruncateToUnsigned(float value);

// Percent of full duty and back, rounded; percents above 100 count as 100.
UINT32 DutyOfPercent(UINT32 percent);
UINT32 PercentOfDuty(UINT32 duty);

// Holds the manual curve's temperatures at least 5 degrees apart from its start `x0`, and at most 75 degrees.
void ClampManualTemperatures(UINT32 x[5], UINT8 x0);
// The manual curve as it is stored and programmed: the temperatures clamped, the lower duty at least the profile's
// minimum duty, an upper duty below that minimum full, the end at full duty.
FAN_CURVE ClampManualCurve(const FAN_CURVE& points, const FAN_PROFILE& profile);

// Duty steps per degree with three fraction bits, saturated to the chip's seven bits; a segment without any rise in
// temperature is as steep as the chip allows, and a falling duty is flat (the chip's slopes only rise).
UINT8 SlopeCode(INT64 duty_rise, INT64 temperature_rise);

// The chip's register programs of chip fan `fan` (1 CPU, 2 chassis).
class FanChip {
 public:
  explicit FanChip(HARDWARE_MONITOR_PROTOCOL& chip) : chip_(chip) {}

  void SetFanFullSpeed(UINT8 fan);
  void ProgramTwoPointCurve(UINT8 fan, UINT8 t1, UINT8 t2, UINT8 d1);
  void ProgramThreePointCurve(UINT8 fan, UINT8 t1, UINT8 t2, UINT8 t3, UINT8 d1, UINT8 d2);
  void ProgramManualCurve(UINT8 fan, UINT8 d3, UINT8 t3, UINT8 d2, UINT8 t2, UINT8 d1, UINT8 t1);
  // The curve of `mode` from `profile`; `fan_off` lets the chassis fan stand still below its lower manual point.
  void ProgramCpuFan(const FAN_PROFILE& profile, UINT32 mode);
  void ProgramChassisFan(const FAN_PROFILE& profile, UINT32 mode, UINT8 fan_off);

 private:
  void ProgramFan(UINT8 fan, const FAN_PROFILE& profile, UINT32 mode);
  void Commit(UINT8 fan);
  void Write(UINT8 bank, UINT8 index, UINT8 value) { chip_.Write(bank, index, value); }
  UINT8 Read(UINT8 bank, UINT8 index);

  HARDWARE_MONITOR_PROTOCOL& chip_;
};

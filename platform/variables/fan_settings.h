// "KFan", the board's fan settings: how each fan is driven, its manual curve, and the speed below which the setup
// warns. The fan page edits it in the setup's working copy; system information reads the warning limits.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"
#include "platform/variables/setup.h"

inline constexpr CHAR16 kFanSettingsName[] = u"KFan";
inline constexpr EFI_GUID kFanSettingsGuid = kSetupVariableGuid;

enum class FanControl : UINT8 { FullSpeed = 0, Voltage = 2, PulseWidth = 3 };

// A fan at or below kFanLimitStep times its limit, plus kFanLimitStep, warns; a limit of 0 never does.
inline constexpr UINT32 kFanLimitStep = 100;

// The middle and lower points of the manual curve come in pairs: for a fan driven by pulse width, then by voltage.
struct FAN_SETTINGS_VARIABLE {
  FanControl cpu_control;
  UINT8 cpu_profile_mode;
  UINT8 unused_2[2];
  UINT8 cpu_speed_limit;
  UINT8 cpu_upper_temperature;
  UINT8 cpu_upper_duty;
  UINT8 cpu_middle_temperature[2];
  UINT8 cpu_middle_duty[2];
  UINT8 cpu_lower_temperature[2];
  UINT8 cpu_lower_duty[2];
  UINT8 unused_15[3];

  FanControl chassis_control;
  UINT8 chassis_profile_mode;
  UINT8 unused_20[2];
  UINT8 chassis_speed_limit;
  UINT8 chassis_upper_temperature;
  UINT8 chassis_upper_duty;
  UINT8 chassis_middle_temperature[2];
  UINT8 chassis_middle_duty[2];
  UINT8 chassis_lower_temperature[2];
  UINT8 chassis_lower_duty[2];
  UINT8 chassis_fan_off;  // A fan driven by voltage may stop when cool.
};
static_assert(sizeof(FAN_SETTINGS_VARIABLE) == 34);
static_assert(offsetof(FAN_SETTINGS_VARIABLE, cpu_speed_limit) == 4 &&
              offsetof(FAN_SETTINGS_VARIABLE, cpu_lower_duty) == 13 &&
              offsetof(FAN_SETTINGS_VARIABLE, chassis_control) == 18 &&
              offsetof(FAN_SETTINGS_VARIABLE, chassis_speed_limit) == 22 &&
              offsetof(FAN_SETTINGS_VARIABLE, chassis_fan_off) == 33);

// "KFanConfig", the board's standard curves (temperatures in degrees Celsius, duties 0-255; the last duty is always
// full) and the offsets of the Turbo and Silent curves from them. The setup reads it only.
inline constexpr CHAR16 kFanConfigName[] = u"KFanConfig";
inline constexpr EFI_GUID kFanConfigGuid = kSetupVariableGuid;

struct FAN_STANDARD_CURVE {
  UINT8 temperature[5];
  UINT8 duty[4];
};
static_assert(sizeof(FAN_STANDARD_CURVE) == 9);

// The curves and offsets come in pairs: for a fan driven by pulse width, then by voltage.
struct FAN_CONFIG_VARIABLE {
  FAN_STANDARD_CURVE cpu_standard[2];
  FAN_STANDARD_CURVE chassis_standard[2];
  UINT8 turbo_offset[2][5];   // Subtracted from the standard temperatures.
  UINT8 silent_offset[2][5];  // Added to them.
};
static_assert(sizeof(FAN_CONFIG_VARIABLE) == 56 && offsetof(FAN_CONFIG_VARIABLE, chassis_standard) == 18 &&
              offsetof(FAN_CONFIG_VARIABLE, turbo_offset) == 36 && offsetof(FAN_CONFIG_VARIABLE, silent_offset) == 46);

// Written by the fan-optimise service: the lowest duty, in percent, at which each fan still turns (CPU fan, then
// chassis fan), and for each fan what it was calibrated as.
inline constexpr CHAR16 kFanCalibrateDataName[] = u"FanCalibrateData";
inline constexpr EFI_GUID kFanCalibrateDataGuid = Guid("948343AC-A700-4FAB-91C1-AC27C16A0CC3");
inline constexpr CHAR16 kFanCalibrateFlagName[] = u"FanCalibrateFlag";
inline constexpr EFI_GUID kFanCalibrateFlagGuid = kSetupVariableGuid;
enum FanCalibration : UINT32 { kFanNotCalibrated = 0, kFanCalibratedDc = 1, kFanCalibratedPwm = 2 };

struct FAN_CALIBRATE_DATA {
  UINT8 minimum_duty_percent[2];
};
static_assert(sizeof(FAN_CALIBRATE_DATA) == 2);
struct FAN_CALIBRATE_FLAG {
  UINT32 calibration[2];  // FanCalibration
};
static_assert(sizeof(FAN_CALIBRATE_FLAG) == 8);

// Written by the hardware-monitor chip's driver: which fans are driven by voltage.
inline constexpr CHAR16 kHardwareMonitorFeaturesName[] = u"SetupHWMFeatures";
inline constexpr EFI_GUID kHardwareMonitorFeaturesGuid = kSetupVariableGuid;
struct HWM_FEATURES_VARIABLE {
  UINT8 cpu_fan_dc;
  UINT8 unused_1;
  UINT8 chassis_fan_dc;
  UINT8 unused_3[4];
};
static_assert(sizeof(HWM_FEATURES_VARIABLE) == 7 && offsetof(HWM_FEATURES_VARIABLE, chassis_fan_dc) == 2);

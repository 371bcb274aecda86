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

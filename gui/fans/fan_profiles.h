// The fans' profiles: five curves for each fan and control type, built from the board's fan settings and its
// calibration, published to other drivers, applied to the settings and programmed into the hardware monitor chip.
#pragma once

#include <array>
#include <cstddef>

#include "platform/uefi/base.h"

// A curve: temperatures in degrees Celsius, then duties 0-255, five points each.
struct FAN_CURVE {
  UINT32 temperature[5];
  UINT32 duty[5];
};
static_assert(sizeof(FAN_CURVE) == 40);

// Other drivers read this layout through the fan-curve data protocol: the CPU fan's profile, then the chassis fan's.
struct FAN_PROFILE {
  UINT32 fan_id;           // kCpuFanId or kChassisFanId
  UINT32 mode;             // FanProfileMode
  UINT32 control_variant;  // FanControlVariant
  UINT8 fan_off_capable;
  UINT8 fan_off_enabled;
  UINT16 reserved;
  FAN_CURVE curves[5];  // In the order of FanCurveIndex.
  UINT32 manual_start_temperature;
  UINT32 minimum_duty;
};
static_assert(sizeof(FAN_PROFILE) == 224 && offsetof(FAN_PROFILE, curves) == 16 &&
              offsetof(FAN_PROFILE, manual_start_temperature) == 216);

inline constexpr UINT32 kCpuFanId = 14;
inline constexpr UINT32 kChassisFanId = 15;

enum FanProfileMode : UINT32 { kFanStandard = 0, kFanSilent = 1, kFanTurbo = 2, kFanManual = 3, kFanFullSpeed = 4 };
enum FanControlVariant : UINT32 { kFanPwm = 0, kFanDc = 1, kFanAsConfigured = 2 };
enum FanCurveIndex : size_t {
  kStandardCurve = 0,
  kTurboCurve = 1,
  kSilentCurve = 2,
  kFullSpeedCurve = 3,
  kManualCurve = 4
};

// Builds the four stored profiles from the settings, makes the two active ones and installs the fan-curve data
// protocol on a new handle. EFI_NOT_FOUND, with no profile built, when "KFan" or "KFanConfig" is missing or short.
EFI_STATUS BuildFanProfiles();
// The active profiles, CPU fan first, as the last BuildFanProfiles left them; null before a successful build.
std::array<FAN_PROFILE, 2>* ActiveFanProfiles();
// Copies the stored PWM or DC profile (`dc` 1; 2 for the drive that the settings chose) of fan 14 or 15 over its
// active profile.
void LoadFanProfile(UINT32 fan_id, UINT32 dc);
// Stores `mode` (for Manual the raw `points`, temperatures then duties) in "KFan" and the profiles, and programs the
// chip.
void ApplyFanSetting(UINT32 fan_id, UINT32 mode, const UINT32 points[10], UINT32 variant, UINT8 fan_off);

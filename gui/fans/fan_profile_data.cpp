// The fans' profiles made from the bytes of the fan settings, the fan configuration and the calibration.
#include <algorithm>

#include "gui/fans/fan_programming.h"

namespace {

constexpr UINT32 kFullDuty = 255;
constexpr UINT32 kFullPercent = 100;
constexpr UINT32 kHottest = 100;
// The manual curve reaches full duty here at the latest, and its points lie at least kManualGap apart.
constexpr UINT32 kManualEnd = 75;
constexpr UINT32 kManualGap = 5;
// Below these a fan may not turn, unless the calibration found otherwise.
constexpr UINT32 kPwmMinimumDuty = 51;
constexpr UINT32 kDcMinimumDuty = 153;

// The second index of the stored profiles and of the per-drive settings. LoadFanProfile and
// ApplyFanSetting write the same order as plain 0 and 1, so these values must not change.
constexpr size_t kPwm = 0;
constexpr size_t kDc = 1;
constexpr size_t kCpu = 0;
constexpr size_t kChassis = 1;
constexpr UINT32 kFanIds[2] = {kCpuFanId, kChassisFanId};

// KFan's control byte: 0 and 1 leave the choice to the chip's own report of the fan.
bool DrivenByVoltage(FanControl control, std::optional<UINT8> reported_dc) {
  // An explicit voltage setting wins over the report. A missing report compares unequal to 1, so
  // such a fan counts as driven by pulse width.
  if (control == FanControl::Voltage) return true;
  const bool follows_report = static_cast<UINT8>(control) <= 1;
  return follows_report && reported_dc == 1;
}

// A flat line at full duty: the first point lies at 0 degrees, the other four together at 100.
FAN_CURVE FullSpeedCurve() {
  FAN_CURVE curve{};
  curve.temperature[0] = 0;
  for (size_t i = 1; i < 5; ++i) curve.temperature[i] = kHottest;
  for (UINT32& duty : curve.duty) duty = kFullDuty;
  return curve;
}

// Fills the profile in place. The manual start temperature is read from it, not set, and unless
// the drive is the selected one the minimum duty also stays as it was, at first from
// InitialFanProfiles.
void MakeProfile(FAN_PROFILE& p, const FAN_INPUTS& in, size_t fan, size_t drive, bool selected) {
  const auto fields = FanFieldsOf(in.settings, fan);
  p.fan_id = kFanIds[fan];
  // Full speed is held in the control byte and overrides the mode byte, which ApplyFanSetting
  // leaves untouched when full speed is chosen.
  p.mode = fields.control != FanControl::FullSpeed ? fields.mode : kFanFullSpeed;
  p.control_variant = kFanAsConfigured;
  p.fan_off_capable = fan == kChassis && drive == kDc;
  p.fan_off_enabled = p.fan_off_capable ? in.settings.chassis_fan_off : 0;
  if (selected) {
    const UINT32 calibrated_as = drive == kDc ? kFanCalibratedDc : kFanCalibratedPwm;
    // A calibration counts only for the drive it was made with; otherwise the default minimum of
    // the drive applies.
    const bool calibrated = in.calibration_data && in.calibration_flag.calibration[fan] == calibrated_as;
    p.minimum_duty = calibrated ? DutyOfPercent(in.calibration_data->minimum_duty_percent[fan])
                                : (drive == kDc ? kDcMinimumDuty : kPwmMinimumDuty);
  }

  const FAN_STANDARD_CURVE& standard = fan == kCpu ? in.config.cpu_standard[drive] : in.config.chassis_standard[drive];
  FAN_CURVE& base = p.curves[kStandardCurve];
  for (size_t i = 0; i < 5; ++i) base.temperature[i] = standard.temperature[i];
  for (size_t i = 0; i < 4; ++i) base.duty[i] = standard.duty[i];
  base.duty[4] = kFullDuty;
  FAN_CURVE& turbo = p.curves[kTurboCurve];
  FAN_CURVE& silent = p.curves[kSilentCurve];
  // Both curves keep the standard duties and shift only the temperatures, turbo to earlier and
  // silent to later ones.
  turbo = silent = base;
  for (size_t i = 0; i < 5; ++i) {
    // A temperature below 0 degrees is 0: the fan runs as the curve's next step from the start.
    const UINT32 earlier = in.config.turbo_offset[drive][i];
    // The test comes before the unsigned subtraction: 40 less 10 gives 30, but 5 less 10 would
    // wrap to a huge temperature.
    turbo.temperature[i] = base.temperature[i] > earlier ? base.temperature[i] - earlier : 0;
    silent.temperature[i] = base.temperature[i] + in.config.silent_offset[drive][i];
  }
  p.curves[kFullSpeedCurve] = FullSpeedCurve();

  FAN_CURVE& manual = p.curves[kManualCurve];
  manual.temperature[0] = p.manual_start_temperature;
  manual.temperature[1] = fields.lower_temperature[drive];
  manual.temperature[2] = fields.middle_temperature[drive];
  manual.temperature[3] = fields.upper_temperature;
  manual.temperature[4] = kManualEnd;
  // Needs the minimum duty settled above, so this part must stay after it.
  manual.duty[0] = p.minimum_duty;
  manual.duty[1] = DutyOfPercent(fields.lower_duty[drive]);
  manual.duty[2] = DutyOfPercent(fields.middle_duty[drive]);
  manual.duty[3] = DutyOfPercent(fields.upper_duty);
  manual.duty[4] = kFullDuty;
  ClampManualTemperatures(manual.temperature, static_cast<UINT8>(p.manual_start_temperature));
}

}  // namespace

std::optional<FAN_INPUTS> ReadFanInputs(Bytes settings, Bytes config, std::optional<Bytes> calibration_data,
                                        std::optional<Bytes> calibration_flag, std::optional<Bytes> features) {
  FAN_INPUTS in{};
  ByteReader settings_reader(settings);
  ByteReader config_reader(config);
  in.settings = settings_reader.Read<FAN_SETTINGS_VARIABLE>();
  in.config = config_reader.Read<FAN_CONFIG_VARIABLE>();
  // Both stores are required, but bytes beyond the structures are accepted here, unlike in the
  // optional variables below.
  if (!settings_reader.Ok() || !config_reader.Ok()) return std::nullopt;
  // The others are read whole into a buffer of their own size: one of another size cannot be read and counts as
  // missing.
  if (calibration_data) {
    ByteReader reader(*calibration_data);
    const auto data = reader.Read<FAN_CALIBRATE_DATA>();
    if (reader.Ok() && reader.AtEnd()) in.calibration_data = data;
  }
  if (calibration_flag) {
    ByteReader reader(*calibration_flag);
    const auto flag = reader.Read<FAN_CALIBRATE_FLAG>();
    if (reader.Ok() && reader.AtEnd()) in.calibration_flag = flag;
  }
  if (features) {
    ByteReader reader(*features);
    const auto reported = reader.Read<HWM_FEATURES_VARIABLE>();
    if (reader.Ok() && reader.AtEnd()) in.features = reported;
  }
  return in;
}

UINT32 TruncateToUnsigned(float value) {
  constexpr float kLargest = 4294967040.0f;  // The largest float below 2^32.
  // Written as a negation so that NaN also gives 0; converting NaN or an out-of-range float to an
  // integer is undefined.
  if (!(value > 0)) return 0;
  return value >= kLargest ? UINT32_MAX : static_cast<UINT32>(value);
}

// Rounds to the nearest step: 50 percent is 127.5 and becomes 128. A percentage survives the way
// to a duty and back, but a duty may not: 129 becomes 51 percent, which reads back as 130.
UINT32 DutyOfPercent(UINT32 percent) {
  const float scaled = static_cast<float>(std::min(percent, kFullPercent)) * kFullDuty / kFullPercent;
  return TruncateToUnsigned(scaled + 0.5f);
}

UINT32 PercentOfDuty(UINT32 duty) {
  const float scaled = static_cast<float>(std::min(duty, kFullDuty)) * kFullPercent / kFullDuty;
  return TruncateToUnsigned(scaled + 0.5f);
}

void ClampManualTemperatures(UINT32 x[5], UINT8 x0) {
  x[0] = x0;
  // The first pass raises the points to at least x0, x0+5, x0+10 and x0+15, which also keeps the
  // subtractions below from wrapping. The second lowers them from the last point backwards. With
  // x0 at 20, the points 80, 50, 60, 70 end as 45, 50, 60, 70. The fourth point may meet the last.
  for (UINT32 i = 1; i < 5; ++i) x[i] = std::max(x[i], x0 + kManualGap * (i - 1));
  x[4] = std::min(x[4], kManualEnd);
  x[3] = std::min(x[3], x[4]);
  x[2] = std::min(x[2], x[3] - kManualGap);
  x[1] = std::min(x[1], x[2] - kManualGap);
}

FAN_CURVE ClampManualCurve(const FAN_CURVE& points, const FAN_PROFILE& profile) {
  FAN_CURVE curve = points;
  ClampManualTemperatures(curve.temperature, static_cast<UINT8>(profile.manual_start_temperature));
  UINT32* y = curve.duty;
  for (size_t i = 0; i < 5; ++i) y[i] = std::min(y[i], kFullDuty);
  // The first duty is not the user's to choose: it is the fan's minimum, whatever was asked.
  y[0] = std::min(profile.minimum_duty, kFullDuty);
  y[1] = std::max(y[1], y[0]);
  // An upper duty below the minimum becomes full speed, not the minimum: with a minimum of 153,
  // 100 turns into 255.
  if (y[3] < profile.minimum_duty) y[3] = kFullDuty;
  y[4] = kFullDuty;
  return curve;
}

FAN_PROFILE_SET InitialFanProfiles() {
  FAN_PROFILE_SET set{};
  for (size_t fan = 0; fan < 2; ++fan) {
    for (size_t drive = kPwm; drive <= kDc; ++drive) {
      FAN_PROFILE& p = set.stored[fan][drive];
      p.fan_id = kFanIds[fan];
      p.mode = kFanStandard;
      p.control_variant = drive == kDc ? kFanDc : kFanPwm;
      p.fan_off_capable = fan == kChassis && drive == kDc;
      p.curves[kFullSpeedCurve] = FullSpeedCurve();
      // MakeProfile later replaces this for the drive in use only, so the other drive keeps this
      // default.
      p.minimum_duty = drive == kDc ? kDcMinimumDuty : kPwmMinimumDuty;
    }
  }
  return set;
}

void MakeFanProfiles(FAN_PROFILE_SET& set, const FAN_INPUTS& in) {
  const std::optional<UINT8> reported[2] = {
      in.features ? std::optional<UINT8>(in.features->cpu_fan_dc) : std::nullopt,
      in.features ? std::optional<UINT8>(in.features->chassis_fan_dc) : std::nullopt};
  for (size_t fan = 0; fan < 2; ++fan) {
    const bool dc = DrivenByVoltage(FanFieldsOf(in.settings, fan).control, reported[fan]);
    set.dc[fan] = dc;
    for (size_t drive = kPwm; drive <= kDc; ++drive) {
      // The last argument is true for exactly one of the two drives, the one in use.
      MakeProfile(set.stored[fan][drive], in, fan, drive, (drive == kDc) == dc);
    }
    // The active profile is a copy, so a later change must be written to both, as ApplyFanSetting
    // does with a manual curve.
    set.active[fan] = set.stored[fan][dc ? kDc : kPwm];
  }
}

// The fans' profiles as the setup keeps them between the pages that show them, and the one way a chosen mode or curve
// reaches the settings and the chip.
#include "gui/fans/fan_profiles.h"

#include "gui/fans/fan_programming.h"
#include "gui/setup_access.h"
#include "gui/system/board_profile.h"
#include "platform/debug.h"
#include "platform/protocols/fan_curve_data.h"
#include "platform/services.h"
#include "platform/variables.h"

namespace {

constexpr UINT64 kFanCount = 2;

FAN_PROFILE_SET gProfiles = InitialFanProfiles();
bool gProfilesBuilt = false;

// The setup's working copy of a store; empty when the setup has none.
MutableBytes WorkingCopy(const CHAR16* name, const EFI_GUID& guid) {
  void* buffer = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(gSetupVariableAccess.GetSetupVariableBuffer(name, &guid, &buffer, &size)) || !buffer) return {};
  return {static_cast<UINT8*>(buffer), size};
}

std::optional<Bytes> AsBytes(const std::optional<Buffer>& value) {
  return value ? std::optional<Bytes>(*value) : std::nullopt;
}

std::optional<size_t> FanIndex(UINT32 fan_id) {
  if (fan_id == kCpuFanId) return 0;
  if (fan_id == kChassisFanId) return 1;
  return std::nullopt;
}

void StoreManualCurve(FanSettingFields<FAN_SETTINGS_VARIABLE> fields, size_t drive, const FAN_CURVE& curve) {
  fields.mode = kFanManual;
  fields.lower_temperature[drive] = static_cast<UINT8>(curve.temperature[1]);
  fields.middle_temperature[drive] = static_cast<UINT8>(curve.temperature[2]);
  fields.upper_temperature = static_cast<UINT8>(curve.temperature[3]);
  fields.lower_duty[drive] = static_cast<UINT8>(PercentOfDuty(curve.duty[1]));
  fields.middle_duty[drive] = static_cast<UINT8>(PercentOfDuty(curve.duty[2]));
  fields.upper_duty = static_cast<UINT8>(PercentOfDuty(curve.duty[3]));
}

}  // namespace

EFI_STATUS BuildFanProfiles() {
  const auto calibration_data = ReadVariable(kFanCalibrateDataName, kFanCalibrateDataGuid);
  const auto calibration_flag = ReadVariable(kFanCalibrateFlagName, kFanCalibrateFlagGuid);
  const auto features = ReadVariable(kHardwareMonitorFeaturesName, kHardwareMonitorFeaturesGuid);
  const auto inputs =
      ReadFanInputs(WorkingCopy(kFanSettingsName, kFanSettingsGuid), WorkingCopy(kFanConfigName, kFanConfigGuid),
                    AsBytes(calibration_data), AsBytes(calibration_flag), AsBytes(features));
  if (!inputs) {
    // Without the board's fan settings nothing is shown of the fans, and nothing is programmed.
    gProfilesBuilt = false;
    gBoardProfile.fan_count = 0;
    return EFI_NOT_FOUND;
  }
  MakeFanProfiles(gProfiles, *inputs);
  gProfilesBuilt = true;
  gBoardProfile.fan_count = kFanCount;
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, gProfiles.active.data(), kFanCurveDataProtocolGuid);
}

std::array<FAN_PROFILE, 2>* ActiveFanProfiles() { return gProfilesBuilt ? &gProfiles.active : nullptr; }

void LoadFanProfile(UINT32 fan_id, UINT32 dc) {
  const auto fan = FanIndex(fan_id);
  if (!fan) return;
  // The page asks with its chart's variant, which is "as configured" unless the drive switch chose: that is the drive
  // the settings chose, as ApplyFanSetting takes it, so a fan by voltage keeps its own curve and minimum duty.
  const bool by_voltage = dc == kFanAsConfigured ? gProfiles.dc[*fan] : dc == kFanDc;
  gProfiles.active[*fan] = gProfiles.stored[*fan][by_voltage ? 1 : 0];
}

void ApplyFanSetting(UINT32 fan_id, UINT32 mode, const UINT32 points[10], UINT32 variant, UINT8 fan_off) {
  const auto fan = FanIndex(fan_id);
  const MutableBytes stored_settings = WorkingCopy(kFanSettingsName, kFanSettingsGuid);
  if (!fan || !gProfilesBuilt || stored_settings.size() < sizeof(FAN_SETTINGS_VARIABLE)) return;
  auto& settings = *reinterpret_cast<FAN_SETTINGS_VARIABLE*>(stored_settings.data());
  const auto fields = FanFieldsOf(settings, *fan);
  HARDWARE_MONITOR_PROTOCOL* chip = LocateProtocol<HARDWARE_MONITOR_PROTOCOL>();

  // "As configured" is the drive that the profiles were built for; a pulse-width fan then takes three points.
  if (variant == kFanAsConfigured) {
    variant = gProfiles.dc[*fan] ? kFanDc : kFanPwm;
    if (variant == kFanPwm) gProfiles.stored[*fan][0].control_variant = kFanPwm;
  }
  const size_t drive = variant == kFanDc ? 1 : 0;
  FAN_PROFILE& stored = gProfiles.stored[*fan][drive];
  FAN_PROFILE& active = gProfiles.active[*fan];

  if (mode != kFanFullSpeed) fields.control = drive == 1 ? FanControl::Voltage : FanControl::PulseWidth;
  active.mode = mode;
  if (mode == kFanStandard || mode == kFanSilent || mode == kFanTurbo) fields.mode = static_cast<UINT8>(mode);
  if (mode == kFanFullSpeed) fields.control = FanControl::FullSpeed;
  const bool may_stop = *fan == 1 && drive == 1;
  if (mode == kFanManual) {
    // The stored profile keeps the choice too, as it keeps the applied curve, for the next LoadFanProfile.
    if (may_stop) settings.chassis_fan_off = stored.fan_off_enabled = active.fan_off_enabled = fan_off;
    FAN_CURVE asked{};
    std::copy_n(points, 5, asked.temperature);
    std::copy_n(points + 5, 5, asked.duty);
    // Clamped once: the settings, the profiles and the chip get the same curve.
    const FAN_CURVE curve = ClampManualCurve(asked, active);
    stored.curves[kManualCurve] = active.curves[kManualCurve] = curve;
    StoreManualCurve(fields, drive, curve);
  }

  Trace("graphical setup: fan %u in mode %u: \"KFan\" control %u mode %u, curve %u/%u %u/%u %u/%u\n", fan_id, mode,
        static_cast<UINT32>(fields.control), fields.mode, fields.lower_temperature[drive], fields.lower_duty[drive],
        fields.middle_temperature[drive], fields.middle_duty[drive], fields.upper_temperature, fields.upper_duty);
  if (!chip) return;
  FanChip programs(*chip);
  if (*fan == 0) {
    programs.ProgramCpuFan(stored, mode);
  } else {
    programs.ProgramChassisFan(stored, mode, may_stop ? fan_off : 0);
  }
}

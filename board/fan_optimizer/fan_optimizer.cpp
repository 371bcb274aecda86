#include "board/fan_optimizer/fan_optimizer.h"

#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/protocols/fan_curve_data.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "platform/variables/fan_settings.h"

namespace board {
namespace {

// What the calibration finds on this board's fans: the CPU fan turns from 20 %, the larger chassis fan from 25 %; a
// fan driven by voltage needs more.
constexpr UINT8 kLowestPwmPercent[2] = {20, 25};
constexpr UINT8 kLowestDcPercent[2] = {55, 60};

Event gRequests;
void* gRegistration = nullptr;

void Calibrate() {
  const auto features =
      ReadVariableAs<HWM_FEATURES_VARIABLE>(kHardwareMonitorFeaturesName, kHardwareMonitorFeaturesGuid);
  const bool dc[2] = {features && features->cpu_fan_dc == 1, features && features->chassis_fan_dc == 1};
  FAN_CALIBRATE_DATA data{};
  FAN_CALIBRATE_FLAG flag{};
  for (size_t fan = 0; fan < 2; ++fan) {
    data.minimum_duty_percent[fan] = dc[fan] ? kLowestDcPercent[fan] : kLowestPwmPercent[fan];
    flag.calibration[fan] = dc[fan] ? kFanCalibratedDc : kFanCalibratedPwm;
  }
  EFI_STATUS status = WriteVariable(kFanCalibrateDataName, kFanCalibrateDataGuid, kStoredRuntime, BytesOf(data));
  if (!EFI_ERROR(status)) {
    status = WriteVariable(kFanCalibrateFlagName, kFanCalibrateFlagGuid, kStoredRuntime, BytesOf(flag));
  }
  Trace("fan optimizer: calibrated the fans from %u%% and %u%%: %r\n", data.minimum_duty_percent[0],
        data.minimum_duty_percent[1], status);
}

void EFIAPI OnRequest(EFI_EVENT, void*) {
  while (NextNotifiedHandle(gRegistration)) Calibrate();
}

}  // namespace

EFI_STATUS FanOptimizerEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gRequests.CreateProtocolNotify(kFanOptimizeRequestGuid, OnRequest, nullptr, &gRegistration);
}

}  // namespace board

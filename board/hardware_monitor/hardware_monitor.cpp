#include "board/hardware_monitor/hardware_monitor.h"

#include <algorithm>
#include <array>

#include "platform/debug.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "platform/variables/fan_settings.h"

namespace board {
namespace {

constexpr size_t kBankCount = 3;
constexpr size_t kRegisterCount = 256;
constexpr UINT8 kCurveBank = 0;
constexpr UINT8 kSegmentBank = 2;

// Bank 0, fan 1; fan 2 is eight further.
constexpr UINT8 kControl = 0x60;
constexpr UINT8 kStartTemperature = 0x61;
constexpr UINT8 kFullTemperature = 0x62;
constexpr UINT8 kStartDuty = 0x63;
constexpr UINT8 kSlope = 0x64;
constexpr UINT8 kCurveStride = 8;
// Bank 2, fan 1; fan 2 is sixteen further.
constexpr UINT8 kSecondTemperature = 0x10;
constexpr UINT8 kSlopeStep = 0x11;
constexpr UINT8 kSegmentStride = 16;
constexpr UINT8 kLastOfProgram = 0x19;
constexpr UINT8 kStepEnabled = 0x80;
constexpr UINT8 kSlopeMask = 0x7F;
constexpr UINT8 kAutomatic = 0x80;
constexpr UINT32 kFractionSteps = 8;  // Of a slope, per degree.
constexpr UINT32 kFullDuty = 255;

constexpr UINT8 kFanCount = 2;
// Each fan's speed at full duty, and the duty below which it stands still.
constexpr UINT32 kFullSpeedRpm[kFanCount] = {2400, 1800};
constexpr UINT32 kStallDuty = 25;
// The CPU fan cools the processor, the chassis fan the board.
constexpr UINT8 kTemperatureOf[kFanCount] = {kCpuTemperature, kSystemTemperature};

constexpr UINT64 kWanderPeriod = 20'000'000;  // Two seconds, in 100 ns.

std::array<std::array<UINT8, kRegisterCount>, kBankCount> gRegisters{};
EFI_EVENT gWanderTimer = nullptr;
UINT32 gRandom = 0x9E3779B9;

UINT8& Reg(UINT8 bank, UINT8 index) { return gRegisters[bank][index]; }
UINT8 CurveReg(UINT8 base, UINT8 fan) { return static_cast<UINT8>(base + kCurveStride * (fan - 1)); }
UINT8 SegmentReg(UINT8 base, UINT8 fan) { return static_cast<UINT8>(base + kSegmentStride * (fan - 1)); }

// The duty that fan 1 or 2 runs at, at `temperature`: flat up to the start, rising by the slope, steeper by the step
// from the second segment's temperature, full from the full temperature on.
UINT32 DutyAt(UINT8 fan, UINT32 temperature) {
  const UINT32 start = Reg(kCurveBank, CurveReg(kStartTemperature, fan));
  const UINT32 full = Reg(kCurveBank, CurveReg(kFullTemperature, fan));
  const UINT32 start_duty = Reg(kCurveBank, CurveReg(kStartDuty, fan));
  const UINT32 slope = Reg(kCurveBank, CurveReg(kSlope, fan)) & kSlopeMask;
  const UINT8 step_register = Reg(kSegmentBank, SegmentReg(kSlopeStep, fan));
  const UINT32 second = Reg(kSegmentBank, SegmentReg(kSecondTemperature, fan));
  const UINT8 control = Reg(kCurveBank, CurveReg(kControl, fan));
  // A control other than automatic is the temperature below which the fan may stop.
  if (control != kAutomatic && temperature < control) return 0;
  if (temperature < start) return start_duty;
  if (temperature >= full && full > start) return kFullDuty;
  UINT32 rise = slope * (temperature - start);
  if ((step_register & kStepEnabled) && temperature > second && second > start) {
    rise += (step_register & kSlopeMask) * (temperature - second);
  }
  return std::min(kFullDuty, start_duty + rise / kFractionSteps);
}

void UpdateSpeeds() {
  const UINT8 high[kFanCount] = {kCpuFanSpeedHigh, kChassisFanSpeedHigh};
  const UINT8 low[kFanCount] = {kCpuFanSpeedLow, kChassisFanSpeedLow};
  for (UINT8 fan = 1; fan <= kFanCount; ++fan) {
    const UINT32 duty = DutyAt(fan, Reg(kMeasureBank, kTemperatureOf[fan - 1]));
    const UINT32 rpm = duty < kStallDuty ? 0 : kFullSpeedRpm[fan - 1] * duty / kFullDuty;
    Reg(kMeasureBank, high[fan - 1]) = static_cast<UINT8>(rpm >> 8);
    Reg(kMeasureBank, low[fan - 1]) = static_cast<UINT8>(rpm);
  }
}

void TraceFan(UINT8 fan) {
  Trace("hardware monitor: fan %u programmed: control %02x start %u full %u duty %u slope %02x second %u step %02x\n",
        fan, Reg(kCurveBank, CurveReg(kControl, fan)), Reg(kCurveBank, CurveReg(kStartTemperature, fan)),
        Reg(kCurveBank, CurveReg(kFullTemperature, fan)), Reg(kCurveBank, CurveReg(kStartDuty, fan)),
        Reg(kCurveBank, CurveReg(kSlope, fan)), Reg(kSegmentBank, SegmentReg(kSecondTemperature, fan)),
        Reg(kSegmentBank, SegmentReg(kSlopeStep, fan)));
}

EFI_STATUS EFIAPI ReadRegister(UINT8 bank, UINT8 index, UINT8* value) {
  if (!value) return EFI_INVALID_PARAMETER;
  if (bank >= kBankCount) return EFI_UNSUPPORTED;
  if (bank == kMeasureBank) UpdateSpeeds();
  *value = Reg(bank, index);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteRegister(UINT8 bank, UINT8 index, UINT8 value) {
  if (bank >= kBankCount) return EFI_UNSUPPORTED;
  // What the chip measures is not written.
  if (bank == kMeasureBank) return EFI_ACCESS_DENIED;
  Reg(bank, index) = value;
  // Every program of a fan's curve ends with this register.
  for (UINT8 fan = 1; fan <= kFanCount; ++fan) {
    if (bank == kSegmentBank && index == SegmentReg(kLastOfProgram, fan)) TraceFan(fan);
  }
  if (bank == kCurveBank && (index == CurveReg(kControl, 1) || index == CurveReg(kControl, 2))) {
    Trace("hardware monitor: fan %u control %02x\n", index == CurveReg(kControl, 1) ? 1 : 2, value);
  }
  UpdateSpeeds();
  return EFI_SUCCESS;
}

HARDWARE_MONITOR_PROTOCOL gChip = {{}, ReadRegister, WriteRegister};

// What the chip holds at power-on: both fans on a gentle curve from 30 % at 35 degrees to full at 85 degrees.
void PowerOnRegisters() {
  for (UINT8 fan = 1; fan <= kFanCount; ++fan) {
    Reg(kCurveBank, CurveReg(kControl, fan)) = kAutomatic;
    Reg(kCurveBank, CurveReg(kStartTemperature, fan)) = 35;
    Reg(kCurveBank, CurveReg(kFullTemperature, fan)) = 85;
    Reg(kCurveBank, CurveReg(kStartDuty, fan)) = 77;
    Reg(kCurveBank, CurveReg(kSlope, fan)) = 0x1C;
  }
  Reg(kMeasureBank, kCpuTemperature) = 45;
  Reg(kMeasureBank, kSystemTemperature) = 34;
  UpdateSpeeds();
}

void Wander(UINT8& value, UINT8 low, UINT8 high) {
  gRandom ^= gRandom << 13;
  gRandom ^= gRandom >> 17;
  gRandom ^= gRandom << 5;
  const int direction = static_cast<int>(gRandom % 3) - 1;
  value = static_cast<UINT8>(std::clamp(value + direction, static_cast<int>(low), static_cast<int>(high)));
}

void EFIAPI WanderTemperatures(EFI_EVENT, void*) {
  Wander(Reg(kMeasureBank, kCpuTemperature), 42, 48);
  Wander(Reg(kMeasureBank, kSystemTemperature), 32, 36);
  UpdateSpeeds();
}

}  // namespace

UINT32 ChipFanSpeed(HARDWARE_MONITOR_PROTOCOL& chip, UINT8 fan) {
  UINT8 high = 0;
  UINT8 low = 0;
  const bool cpu = fan == 1;
  if (EFI_ERROR(chip.Read(kMeasureBank, cpu ? kCpuFanSpeedHigh : kChassisFanSpeedHigh, &high))) return 0;
  if (EFI_ERROR(chip.Read(kMeasureBank, cpu ? kCpuFanSpeedLow : kChassisFanSpeedLow, &low))) return 0;
  return UINT32{high} << 8 | low;
}

EFI_STATUS HardwareMonitorEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  PowerOnRegisters();
  // Both fans have four wires: they are driven by pulse width.
  const HWM_FEATURES_VARIABLE features{};
  const EFI_STATUS written =
      WriteVariable(kHardwareMonitorFeaturesName, kHardwareMonitorFeaturesGuid, kVolatileBootTime, BytesOf(features));
  if (EFI_ERROR(written)) Trace("hardware monitor: cannot report the fans: %r\n", written);
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = InstallProtocol(handle, &gChip);
  if (EFI_ERROR(status)) return status;
  if (EFI_ERROR(
          gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, WanderTemperatures, nullptr, &gWanderTimer)) ||
      EFI_ERROR(gBS->SetTimer(gWanderTimer, TimerPeriodic, kWanderPeriod))) {
    Trace("hardware monitor: the temperatures stand still\n");
  }
  return EFI_SUCCESS;
}

}  // namespace board

// The register programs of the hardware-monitor chip's fan curves. Each fan has a group of registers in bank 0 (eight
// apart) and one in bank 2 (sixteen apart); a curve takes effect once the fan's and the chip's update bits have been
// toggled.
#include <algorithm>

#include "gui/fans/fan_programming.h"

namespace {

namespace bank {
constexpr UINT8 kCurve = 0;
constexpr UINT8 kSecondSegment = 2;
}  // namespace bank

// Bank 0, for chip fan 1; fan 2 is kCurveStride further.
namespace curve_reg {
constexpr UINT8 kControl = 0x60;
constexpr UINT8 kStartTemperature = 0x61;
constexpr UINT8 kFullTemperature = 0x62;
constexpr UINT8 kStartDuty = 0x63;
constexpr UINT8 kSlope = 0x64;
constexpr UINT8 kSlopeExtra = 0x65;
constexpr UINT8 kStride = 8;
}  // namespace curve_reg

// Bank 2, for chip fan 1; fan 2 is kStride further.
namespace segment_reg {
constexpr UINT8 kTemperature = 0x10;
constexpr UINT8 kSlopeStep = 0x11;
constexpr UINT8 kReserved13 = 0x13;
constexpr UINT8 kReserved15 = 0x15;
constexpr UINT8 kReserved19 = 0x19;
constexpr UINT8 kStride = 16;
}  // namespace segment_reg

// Bank 0: a fan's own update register is kFanUpdateBase plus its number; the chip's is kChipUpdate.
constexpr UINT8 kFanUpdateBase = 0x14;
constexpr UINT8 kChipUpdate = 0x0A;
constexpr UINT8 kUpdateBit = 0x80;

constexpr UINT8 kAutomatic = 0x80;  // The control register's value for a curve that the chip follows.
constexpr UINT8 kFullDuty = 0xFF;
constexpr UINT8 kStepEnabled = 0x80;  // Of the second segment's slope step.
constexpr UINT8 kSlopeKeep = 0x80;    // The bit of the slope register that a manual curve leaves as it is.
// Seven bits hold at most fifteen and seven eighths duty steps per degree. A slope code has to
// stay below 0x80, because bit 7 of the slope and slope-step registers carries kSlopeKeep and
// kStepEnabled.
constexpr INT64 kMaximumSlope = 0x7F;
// Tied to kEighth: three fraction bits make eight steps, and 1000 / 8 is 125. Change both
// together.
constexpr INT64 kFractionBits = 3;
constexpr INT64 kThousandths = 1000;
constexpr INT64 kEighth = 125;  // Thousandths in one fraction step.

constexpr UINT8 kCpuChipFan = 1;
constexpr UINT8 kChassisChipFan = 2;

// Chip fans count from 1, so a fan of 0 would land on another register. Fan 2's start temperature
// is at 0x61 + 8 = 0x69, and in bank 2 its slope step is at 0x11 + 16 = 0x21.
UINT8 CurveRegister(UINT8 base, UINT8 fan) { return static_cast<UINT8>(base + curve_reg::kStride * (fan - 1)); }
UINT8 SegmentRegister(UINT8 base, UINT8 fan) { return static_cast<UINT8>(base + segment_reg::kStride * (fan - 1)); }

UINT8 Byte(UINT32 value) { return static_cast<UINT8>(value); }

}  // namespace

// Duty steps per degree in fixed point, whole part above three fraction bits, rounded down. A rise
// of 128 over 20 degrees is 6.4: 6 << 3 is 48, the remaining 400 thousandths give 3, and the code
// is 51. The remainder is at most 999, so the fraction is at most 7 and cannot spill into the
// whole part.
UINT8 SlopeCode(INT64 duty_rise, INT64 temperature_rise) {
  // Tested first, so two points at the same temperature give the steepest slope even when the duty
  // does not rise, and the division below has a positive divisor.
  if (temperature_rise <= 0) return kMaximumSlope;
  if (duty_rise <= 0) return 0;
  const INT64 thousandths = duty_rise * kThousandths / temperature_rise;
  const INT64 code = ((duty_rise / temperature_rise) << kFractionBits) | ((thousandths % kThousandths) / kEighth);
  return static_cast<UINT8>(std::min(code, kMaximumSlope));
}

// The value starts at 0, so a read that leaves it untouched yields 0 rather than an undefined
// byte.
UINT8 FanChip::Read(UINT8 bank, UINT8 index) {
  UINT8 value = 0;
  chip_.Read(bank, index, &value);
  return value;
}

// Comes last in a curve program, after the registers it is to bring into effect. The fan's bit
// (register 0x15 for fan 1, 0x16 for fan 2) is raised and left so, while the chip's bit is raised
// and then dropped. Each write keeps the other bits it has just read.
void FanChip::Commit(UINT8 fan) {
  const UINT8 fan_update = static_cast<UINT8>(kFanUpdateBase + fan);
  Write(bank::kCurve, fan_update, Read(bank::kCurve, fan_update) | kUpdateBit);
  Write(bank::kCurve, kChipUpdate, Read(bank::kCurve, kChipUpdate) | kUpdateBit);
  Write(bank::kCurve, kChipUpdate, Read(bank::kCurve, kChipUpdate) & ~kUpdateBit);
}

void FanChip::SetFanFullSpeed(UINT8 fan) {
  Write(bank::kCurve, CurveRegister(curve_reg::kControl, fan), kAutomatic);
  Write(bank::kCurve, CurveRegister(curve_reg::kStartDuty, fan), kFullDuty);
  // Zero clears kStepEnabled, so no second segment is left over from an earlier curve.
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kSlopeStep, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved15, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved19, fan), 0);
}

void FanChip::ProgramTwoPointCurve(UINT8 fan, UINT8 t1, UINT8 t2, UINT8 d1) {
  Write(bank::kCurve, CurveRegister(curve_reg::kControl, fan), kAutomatic);
  Write(bank::kCurve, CurveRegister(curve_reg::kStartTemperature, fan), t1);
  Write(bank::kCurve, CurveRegister(curve_reg::kFullTemperature, fan), t2);
  Write(bank::kCurve, CurveRegister(curve_reg::kStartDuty, fan), d1);
  // One straight line from d1 at t1 up to full duty at t2: from 105 at 40 degrees to 255 at 70, it
  // rises 150 over 30 and the code is 40.
  Write(bank::kCurve, CurveRegister(curve_reg::kSlope, fan), SlopeCode(kFullDuty - d1, INT64{t2} - t1));
  Write(bank::kCurve, CurveRegister(curve_reg::kSlopeExtra, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kSlopeStep, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved15, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved19, fan), 0);
  Commit(fan);
}

void FanChip::ProgramThreePointCurve(UINT8 fan, UINT8 t1, UINT8 t2, UINT8 t3, UINT8 d1, UINT8 d2) {
  // The second segment is switched off before the points change and switched on again once its own
  // values are in place.
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kSlopeStep, fan), 0);
  Write(bank::kCurve, CurveRegister(curve_reg::kControl, fan), kAutomatic);
  Write(bank::kCurve, CurveRegister(curve_reg::kStartTemperature, fan), t1);
  Write(bank::kCurve, CurveRegister(curve_reg::kFullTemperature, fan), t3);
  Write(bank::kCurve, CurveRegister(curve_reg::kStartDuty, fan), d1);
  const UINT8 first = SlopeCode(INT64{d2} - d1, INT64{t2} - t1);
  Write(bank::kCurve, CurveRegister(curve_reg::kSlope, fan), first);
  Write(bank::kCurve, CurveRegister(curve_reg::kSlopeExtra, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kTemperature, fan), t2);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved13, fan), 0);
  const UINT8 second = SlopeCode(kFullDuty - d2, INT64{t3} - t2);
  // The register takes the second slope as a step over the first. With points at 40, 60 and 70
  // degrees and duties 60 and 100, the first code is 16, the second (155 over 10) is 124, and the
  // step of 108 is written as 0xEC.
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kSlopeStep, fan),
        static_cast<UINT8>(second - first) | kStepEnabled);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved15, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved19, fan), 0);
  Commit(fan);
}

// The arguments run from the hottest point to the coldest, duty before temperature, unlike the
// other two programs; all are bytes, so the compiler will not notice a swap. The control register
// is left to ProgramCpuFan and ProgramChassisFan.
void FanChip::ProgramManualCurve(UINT8 fan, UINT8 d3, UINT8 t3, UINT8 d2, UINT8 t2, UINT8 d1, UINT8 t1) {
  UINT8 first = SlopeCode(INT64{d2} - d1, INT64{t2} - t1);
  const UINT8 second = SlopeCode(INT64{d3} - d2, INT64{t3} - t2);
  UINT8 step = static_cast<UINT8>(second - first);
  // The chip's second segment can only grow steeper: a flatter one makes the whole curve one straight segment.
  if (first > second && t3 > t1) {
    // With points 30/50, 50/150 and 70/200 the codes are 40 and 20, so the middle point is passed
    // over: 150 over 40 degrees gives 30 for the whole curve, with no step.
    first = SlopeCode(INT64{d3} - d1, INT64{t3} - t1);
    step = 0;
  }
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kSlopeStep, fan), 0);
  Write(bank::kCurve, CurveRegister(curve_reg::kStartTemperature, fan), t1);
  Write(bank::kCurve, CurveRegister(curve_reg::kFullTemperature, fan), t3);
  Write(bank::kCurve, CurveRegister(curve_reg::kStartDuty, fan), d1);
  const UINT8 slope = CurveRegister(curve_reg::kSlope, fan);
  // SlopeCode stays within seven bits, so OR-ing it in cannot disturb the bit kept from the
  // register.
  Write(bank::kCurve, slope, (Read(bank::kCurve, slope) & kSlopeKeep) | first);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kTemperature, fan), t2);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved13, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kSlopeStep, fan), step | kStepEnabled);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved15, fan), 0);
  Write(bank::kSecondSegment, SegmentRegister(segment_reg::kReserved19, fan), 0);
  Commit(fan);
}

void FanChip::ProgramFan(UINT8 fan, const FAN_PROFILE& profile, UINT32 mode) {
  // A preset ends at full duty in either program, so its third duty is not passed on. Byte() keeps
  // the low eight bits, so the profile's values have to fit in 0 to 255.
  const auto preset = [&](FanCurveIndex index) {
    const FAN_CURVE& curve = profile.curves[index];
    const UINT32* x = curve.temperature;
    const UINT32* y = curve.duty;
    if (profile.control_variant == kFanPwm) {
      ProgramThreePointCurve(fan, Byte(x[0]), Byte(x[1]), Byte(x[2]), Byte(y[0]), Byte(y[1]));
    } else {
      ProgramTwoPointCurve(fan, Byte(x[0]), Byte(x[1]), Byte(y[0]));
    }
  };
  switch (mode) {
    case kFanStandard: return preset(kStandardCurve);
    case kFanSilent: return preset(kSilentCurve);
    case kFanTurbo: return preset(kTurboCurve);
    case kFanManual: {
      const FAN_CURVE& curve = profile.curves[kManualCurve];
      const UINT32* x = curve.temperature;
      const UINT32* y = curve.duty;
      // Of the five manual points only the inner three, 1 to 3, reach the chip; the chart's end
      // points do not.
      return ProgramManualCurve(fan, Byte(y[3]), Byte(x[3]), Byte(y[2]), Byte(x[2]), Byte(y[1]), Byte(x[1]));
    }
    case kFanFullSpeed: return SetFanFullSpeed(fan);
    default: return;
  }
}

void FanChip::ProgramCpuFan(const FAN_PROFILE& profile, UINT32 mode) {
  ProgramFan(kCpuChipFan, profile, mode);
  // ProgramManualCurve does not write the control register, whereas the preset and full-speed
  // programs have set it themselves.
  if (mode == kFanManual) Write(bank::kCurve, CurveRegister(curve_reg::kControl, kCpuChipFan), kAutomatic);
}

void FanChip::ProgramChassisFan(const FAN_PROFILE& profile, UINT32 mode, UINT8 fan_off) {
  ProgramFan(kChassisChipFan, profile, mode);
  // Fan-off counts in manual mode alone; in the other modes ProgramFan has already put its own
  // value in the control register.
  if (mode != kFanManual) return;
  // With the fan allowed to stop, the control register holds the temperature below which it stands still.
  const UINT8 control = fan_off == 1 ? Byte(profile.curves[kManualCurve].temperature[1]) : kAutomatic;
  Write(bank::kCurve, CurveRegister(curve_reg::kControl, kChassisChipFan), control);
}

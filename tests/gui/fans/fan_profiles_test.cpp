// The fans' profiles as the board's settings make them, and the register writes that each mode and curve gives.
#include "gui/fans/fan_profiles.h"

#include <random>

#include "engine/values/save.h"
#include "gui/fans/fan_programming.h"
#include "gui/system/board_profile.h"
#include "tests/gui/fans/fans_fixture.h"

namespace {

using testing::ElementsAreArray;

// The commit that follows every curve of chip fan `fan`, as a chip whose update registers read 0 sees it.
std::vector<ChipAccess> Commit(UINT8 fan) {
  const UINT8 own = static_cast<UINT8>(0x14 + fan);
  return {R(0, own, 0), W(0, own, 0x80), R(0, 0x0A, 0), W(0, 0x0A, 0x80), R(0, 0x0A, 0x80), W(0, 0x0A, 0)};
}

std::vector<ChipAccess> Then(std::vector<ChipAccess> first, const std::vector<ChipAccess>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct ProgramCase {
  const char* name;
  UINT32 fan_id;
  UINT32 mode;
  UINT32 variant;
  std::array<UINT32, 10> points;  // Temperatures, then duties.
  UINT8 fan_off;
  std::vector<ChipAccess> accesses;
};

constexpr std::array<UINT32, 10> kNoPoints{};

class FanProgramming : public FansTest, public testing::WithParamInterface<ProgramCase> {};

// The board's standard settings: both fans by pulse width, the curves of the board's "KFanConfig".
TEST_P(FanProgramming, GivesTheChipExactlyTheRegistersOfTheModeAndCurve) {
  const ProgramCase& c = GetParam();
  if (c.variant == kFanDc && c.fan_id == kChassisFanId) Settings().chassis_control = FanControl::Voltage;
  ASSERT_EQ(BuildFanProfiles(), EFI_SUCCESS);
  ApplyFanSetting(c.fan_id, c.mode, c.points.data(), c.variant, c.fan_off);
  EXPECT_THAT(chip.Take(), ElementsAreArray(c.accesses));
}

// Standard by pulse width, as configured: three points (35, 50, 65 degrees; duties 77 and 128), slopes 51/15 and
// 127/15 steps per degree.
const ProgramCase kStandard = {
    "CpuStandardAsConfigured",
    kCpuFanId,
    kFanStandard,
    kFanAsConfigured,
    kNoPoints,
    0,
    Then({W(2, 0x11, 0), W(0, 0x60, 0x80), W(0, 0x61, 35), W(0, 0x62, 65), W(0, 0x63, 77), W(0, 0x64, 0x1B),
          W(0, 0x65, 0), W(2, 0x10, 50), W(2, 0x13, 0), W(2, 0x11, 0xA8), W(2, 0x15, 0), W(2, 0x19, 0)},
         Commit(1))};
// Silent on the chassis fan by voltage: two points of the silent curve (35 and 53 degrees), from duty 153.
const ProgramCase kSilentDc = {"ChassisSilentByVoltage",
                               kChassisFanId,
                               kFanSilent,
                               kFanDc,
                               kNoPoints,
                               0,
                               Then({W(0, 0x68, 0x80), W(0, 0x69, 35), W(0, 0x6A, 53), W(0, 0x6B, 153),
                                     W(0, 0x6C, 0x2D), W(0, 0x6D, 0), W(2, 0x21, 0), W(2, 0x25, 0), W(2, 0x29, 0)},
                                    Commit(2))};
// Turbo by pulse width named as such: the profile keeps "as configured", which programs two points.
const ProgramCase kTurboPwm = {"CpuTurboByPulseWidth",
                               kCpuFanId,
                               kFanTurbo,
                               kFanPwm,
                               kNoPoints,
                               0,
                               Then({W(0, 0x60, 0x80), W(0, 0x61, 30), W(0, 0x62, 45), W(0, 0x63, 77), W(0, 0x64, 0x5E),
                                     W(0, 0x65, 0), W(2, 0x11, 0), W(2, 0x15, 0), W(2, 0x19, 0)},
                                    Commit(1))};
const ProgramCase kFullSpeed = {"CpuFullSpeed",
                                kCpuFanId,
                                kFanFullSpeed,
                                kFanAsConfigured,
                                kNoPoints,
                                0,
                                {W(0, 0x60, 0x80), W(0, 0x63, 0xFF), W(2, 0x11, 0), W(2, 0x15, 0), W(2, 0x19, 0)}};
// A manual curve whose upper point lies at 90 degrees: programmed at 75, as it is stored. Both segments rise by 5
// steps per degree, so the second one adds nothing.
const ProgramCase kManual = {
    "CpuManualClamped",
    kCpuFanId,
    kFanManual,
    kFanPwm,
    {0, 40, 55, 90, 75, 51, 77, 153, 255, 255},
    0,
    Then(Then({W(2, 0x11, 0), W(0, 0x61, 40), W(0, 0x62, 75), W(0, 0x63, 77), R(0, 0x64, 0), W(0, 0x64, 0x28),
               W(2, 0x10, 55), W(2, 0x13, 0), W(2, 0x11, 0x80), W(2, 0x15, 0), W(2, 0x19, 0)},
              Commit(1)),
         {W(0, 0x60, 0x80)})};
// A second segment flatter than the first: one straight segment from the lower to the upper point.
const ProgramCase kFlatter = {
    "CpuManualFlatterSecondSegment",
    kCpuFanId,
    kFanManual,
    kFanPwm,
    {0, 40, 45, 70, 75, 51, 77, 237, 255, 255},
    0,
    Then(Then({W(2, 0x11, 0), W(0, 0x61, 40), W(0, 0x62, 70), W(0, 0x63, 77), R(0, 0x64, 0), W(0, 0x64, 0x2F),
               W(2, 0x10, 45), W(2, 0x13, 0), W(2, 0x11, 0x80), W(2, 0x15, 0), W(2, 0x19, 0)},
              Commit(1)),
         {W(0, 0x60, 0x80)})};
// The chassis fan by voltage may stop: its control register holds the lower temperature. The lower duty is raised to
// the voltage minimum of 153.
const ProgramCase kFanOff = {
    "ChassisManualFanOff",
    kChassisFanId,
    kFanManual,
    kFanDc,
    {0, 40, 55, 70, 75, 153, 120, 200, 255, 255},
    1,
    Then(Then({W(2, 0x21, 0), W(0, 0x69, 40), W(0, 0x6A, 70), W(0, 0x6B, 153), R(0, 0x6C, 0), W(0, 0x6C, 0x19),
               W(2, 0x20, 55), W(2, 0x23, 0), W(2, 0x21, 0x84), W(2, 0x25, 0), W(2, 0x29, 0)},
              Commit(2)),
         {W(0, 0x68, 40)})};

INSTANTIATE_TEST_SUITE_P(Modes, FanProgramming,
                         testing::Values(kStandard, kSilentDc, kTurboPwm, kFullSpeed, kManual, kFlatter, kFanOff),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FanSlope, IsComputedWideAndSaturatesAtTheChipsSevenBits) {
  const std::tuple<INT64, INT64, UINT8> cases[] = {
      {51, 15, 0x1B},   // 3.4 steps per degree.
      {127, 15, 0x43},  // 8.47.
      {160, 5, 0x7F},   // 32: cut to eight bits it would be 0.
      {255, 2, 0x7F},   // 127.5.
      {10, 0, 0x7F},    // No rise in temperature: as steep as can be.
      {-5, 10, 0},      // A falling duty stays flat.
  };
  for (const auto& [duty, temperature, code] : cases) EXPECT_EQ(SlopeCode(duty, temperature), code) << duty;
}

TEST_F(FansTest, AModeIsStoredInTheWorkingCopyOnly) {
  ASSERT_EQ(BuildFanProfiles(), EFI_SUCCESS);
  const Buffer stored = *ReadVariable(kFanSettingsName, kFanSettingsGuid);
  ApplyFanSetting(kCpuFanId, kFanSilent, kNoPoints.data(), kFanAsConfigured, 0);
  EXPECT_EQ(Settings().cpu_control, FanControl::PulseWidth);
  EXPECT_EQ(Settings().cpu_profile_mode, kFanSilent);
  ApplyFanSetting(kCpuFanId, kFanFullSpeed, kNoPoints.data(), kFanAsConfigured, 0);
  EXPECT_EQ(Settings().cpu_control, FanControl::FullSpeed);
  EXPECT_EQ(Settings().cpu_profile_mode, kFanSilent);
  EXPECT_EQ(*ReadVariable(kFanSettingsName, kFanSettingsGuid), stored);

  // The manual curve is clamped once: what is stored is what the profiles hold and what the chip got.
  const UINT32 points[10] = {0, 40, 55, 90, 75, 51, 20, 153, 30, 255};
  ApplyFanSetting(kCpuFanId, kFanManual, points, kFanPwm, 0);
  const FAN_SETTINGS_VARIABLE& fans = Settings();
  EXPECT_EQ(fans.cpu_profile_mode, kFanManual);
  EXPECT_EQ(fans.cpu_upper_temperature, 75);
  EXPECT_EQ(fans.cpu_lower_temperature[0], 40);
  EXPECT_EQ(fans.cpu_lower_duty[0], 20);  // Raised to the minimum duty, 51 of 255.
  EXPECT_EQ(fans.cpu_middle_duty[0], 60);
  EXPECT_EQ(fans.cpu_upper_duty, 100);  // Below the minimum it is full.
  const FAN_CURVE& manual = (*ActiveFanProfiles())[0].curves[kManualCurve];
  EXPECT_THAT(manual.temperature, ElementsAreArray({0u, 40u, 55u, 75u, 75u}));
  EXPECT_THAT(manual.duty, ElementsAreArray({51u, 51u, 153u, 255u, 255u}));

  // A discard takes the settings back; the chip keeps running as it was programmed.
  chip.Take();
  DiscardChanges();
  EXPECT_EQ(ToBuffer(WorkingCopy(kFanSettingsName)), stored);
  EXPECT_THAT(chip.Take(), testing::IsEmpty());
}

TEST_F(FansTest, AsConfiguredKeepsAFanDrivenByVoltageAndItsFanOff) {
  Settings().chassis_control = FanControl::Voltage;
  Settings().chassis_fan_off = 1;
  ASSERT_EQ(BuildFanProfiles(), EFI_SUCCESS);
  const FAN_PROFILE& chassis = (*ActiveFanProfiles())[1];
  EXPECT_EQ(chassis.minimum_duty, 153u);
  EXPECT_EQ(chassis.fan_off_capable, 1);
  EXPECT_EQ(chassis.fan_off_enabled, 1);

  ApplyFanSetting(kChassisFanId, kFanStandard, kNoPoints.data(), kFanAsConfigured, 1);
  EXPECT_EQ(Settings().chassis_control, FanControl::Voltage);
  EXPECT_EQ(Settings().chassis_fan_off, 1);
  // Two points from the voltage curve's duty of 153.
  const auto writes = chip.Writes();
  ASSERT_GE(writes.size(), 4u);
  EXPECT_EQ(writes[3], W(0, 0x6B, 153));

  // The manual curve of a fan by voltage starts at the voltage minimum, whatever the stored percent.
  LoadFanProfile(kChassisFanId, kFanAsConfigured);
  EXPECT_EQ((*ActiveFanProfiles())[1].minimum_duty, 153u);
}

TEST_F(FansTest, TheCalibrationGivesTheMinimumDutyOfTheDriveItWasMadeFor) {
  const FAN_CALIBRATE_DATA data = {{40, 70}};
  const struct {
    FAN_CALIBRATE_FLAG flag;
    UINT32 cpu;
  } cases[] = {{{{kFanCalibratedPwm, 0}}, 102}, {{{kFanCalibratedDc, 0}}, 51}, {{{0, 0}}, 51}};
  ASSERT_EQ(WriteVariable(kFanCalibrateDataName, kFanCalibrateDataGuid, kStoredRuntime, BytesOf(data)), EFI_SUCCESS);
  for (const auto& c : cases) {
    ASSERT_EQ(WriteVariable(kFanCalibrateFlagName, kFanCalibrateFlagGuid, kStoredRuntime, BytesOf(c.flag)),
              EFI_SUCCESS);
    ASSERT_EQ(BuildFanProfiles(), EFI_SUCCESS);
    EXPECT_EQ((*ActiveFanProfiles())[0].minimum_duty, c.cpu) << c.flag.calibration[0];
    EXPECT_EQ((*ActiveFanProfiles())[0].curves[kManualCurve].duty[0], c.cpu);
  }
}

// Without the board's fan stores nothing is shown or programmed, and the fan page finds no fan.
TEST_F(FansTest, AMissingOrShortStoreBuildsNoProfileAndProgramsNoFan) {
  const Buffer settings = ToBuffer(WorkingCopy(kFanSettingsName));
  const Buffer config = ToBuffer(WorkingCopy(kFanConfigName));
  const std::pair<const CHAR16*, size_t> cases[] = {
      {kFanSettingsName, 0}, {kFanSettingsName, 33}, {kFanConfigName, 0}, {kFanConfigName, 55}};
  for (const auto& [name, size] : cases) {
    ReplaceWorkingCopy(kFanSettingsName, settings);
    ReplaceWorkingCopy(kFanConfigName, config);
    ASSERT_EQ(BuildFanProfiles(), EFI_SUCCESS);
    const Buffer whole = name == kFanSettingsName ? settings : config;
    ReplaceWorkingCopy(name, Bytes(whole).first(size));
    EXPECT_EQ(BuildFanProfiles(), EFI_NOT_FOUND) << size;
    EXPECT_EQ(ActiveFanProfiles(), nullptr);
    EXPECT_EQ(gBoardProfile.fan_count, 0u);
    chip.Take();
    for (const UINT32 mode : {kFanStandard, kFanManual, kFanFullSpeed}) {
      ApplyFanSetting(kCpuFanId, mode, kNoPoints.data(), kFanAsConfigured, 0);
    }
    EXPECT_THAT(chip.Take(), testing::IsEmpty()) << size;
  }
}

TEST_F(FansTest, SurvivesAnyContentOfTheFanVariables) {
  std::mt19937 random(7);
  const auto bytes = [&](size_t size) {
    Buffer value(size);
    for (UINT8& byte : value) byte = static_cast<UINT8>(random());
    return value;
  };
  const size_t sizes[] = {0, 1, 2, 7, 8, 33, 34, 55, 56, 200};
  for (const size_t size : sizes) {
    ReplaceWorkingCopy(kFanSettingsName, bytes(std::max<size_t>(size, 34)));
    ReplaceWorkingCopy(kFanConfigName, bytes(std::max<size_t>(size, 56)));
    for (const auto& [name, guid] : {std::pair{kFanCalibrateDataName, kFanCalibrateDataGuid},
                                     {kFanCalibrateFlagName, kFanCalibrateFlagGuid},
                                     {kHardwareMonitorFeaturesName, kHardwareMonitorFeaturesGuid}}) {
      if (size == 0) {
        DeleteVariable(name, guid);
      } else {
        ASSERT_EQ(WriteVariable(name, guid, kStoredRuntime, bytes(size)), EFI_SUCCESS);
      }
    }
    ASSERT_EQ(BuildFanProfiles(), EFI_SUCCESS) << size;
    for (const UINT32 fan : {kCpuFanId, kChassisFanId}) {
      for (UINT32 mode = 0; mode <= 5; ++mode) {
        UINT32 points[10];
        for (UINT32& point : points) point = static_cast<UINT32>(random());
        ApplyFanSetting(fan, mode, points, random() % 3, static_cast<UINT8>(random()));
        LoadFanProfile(fan, random() % 3);
      }
    }
    for (const FAN_PROFILE& profile : *ActiveFanProfiles()) {
      for (const UINT32 duty : profile.curves[kManualCurve].duty) EXPECT_LE(duty, 255u);
      EXPECT_LE(profile.curves[kManualCurve].temperature[4], 75u);
    }
  }
}

}  // namespace

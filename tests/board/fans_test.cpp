// The board's fans: the hardware-monitor chip turns them as its registers say, the sensors read those speeds, and the
// fan-optimise service answers a request for calibration.
#include <gmock/gmock.h>

#include "board/fan_optimizer/fan_optimizer.h"
#include "board/hardware_monitor/hardware_monitor.h"
#include "platform/protocols/fan_curve_data.h"
#include "platform/protocols/monitor_register.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "platform/variables/fan_settings.h"
#include "tests/support/sim_board.h"

namespace {

class BoardFans : public testing::Test {
 protected:
  BoardFans() {
    EXPECT_EQ(machine.firmware.LoadDriver(board::HardwareMonitorEntry, {{0xB0A2F, 1}}), EFI_SUCCESS);
    EXPECT_EQ(machine.firmware.LoadDriver(board::FanOptimizerEntry, {{0xB0A2F, 2}}), EFI_SUCCESS);
    chip = LocateProtocol<HARDWARE_MONITOR_PROTOCOL>();
    sensors = LocateProtocol<MONITOR_REGISTER_PROTOCOL>();
  }

  UINT32 Speed(UINT16 fan) {
    UINT32 rpm = 0;
    EXPECT_EQ(sensors->ReadFanSpeed(fan, &rpm), EFI_SUCCESS);
    return rpm;
  }

  SimBoard machine;
  HARDWARE_MONITOR_PROTOCOL* chip = nullptr;
  MONITOR_REGISTER_PROTOCOL* sensors = nullptr;
};

TEST_F(BoardFans, TheFansTurnAsTheChipIsProgrammed) {
  ASSERT_TRUE(chip && sensors);
  const UINT32 cpu = Speed(kMonitorProcessorFan);
  const UINT32 chassis = Speed(kMonitorChassisFan);
  EXPECT_GT(cpu, 0u);
  EXPECT_LT(cpu, 2400u);
  EXPECT_GT(chassis, 0u);

  // Full duty from any temperature on: full speed.
  ASSERT_EQ(chip->Write(0, 0x63, 0xFF), EFI_SUCCESS);
  EXPECT_EQ(Speed(kMonitorProcessorFan), 2400u);
  EXPECT_EQ(Speed(kMonitorChassisFan), chassis);
  // The chassis fan may stop below 60 degrees, which the board is far from.
  ASSERT_EQ(chip->Write(0, 0x68, 60), EFI_SUCCESS);
  EXPECT_EQ(Speed(kMonitorChassisFan), 0u);
  // What the chip measures is its own.
  EXPECT_EQ(chip->Write(board::kMeasureBank, board::kCpuFanSpeedHigh, 0), EFI_ACCESS_DENIED);
  EXPECT_EQ(chip->Write(3, 0, 0), EFI_UNSUPPORTED);

  // The chip reports both fans as driven by pulse width.
  const auto features = ReadVariable(kHardwareMonitorFeaturesName, kHardwareMonitorFeaturesGuid);
  ASSERT_TRUE(features);
  EXPECT_EQ(*features, Buffer(sizeof(HWM_FEATURES_VARIABLE), 0));
}

TEST_F(BoardFans, ARequestForCalibrationStoresTheLowestDuties) {
  EXPECT_FALSE(ReadVariable(kFanCalibrateDataName, kFanCalibrateDataGuid));
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &kFanOptimizeRequestGuid, EFI_NATIVE_INTERFACE, nullptr),
            EFI_SUCCESS);
  machine.firmware.RunFor(std::chrono::milliseconds(10));
  const auto data = ReadVariableAs<FAN_CALIBRATE_DATA>(kFanCalibrateDataName, kFanCalibrateDataGuid);
  const auto flag = ReadVariableAs<FAN_CALIBRATE_FLAG>(kFanCalibrateFlagName, kFanCalibrateFlagGuid);
  ASSERT_TRUE(data && flag);
  EXPECT_THAT(data->minimum_duty_percent, testing::ElementsAre(20, 25));
  EXPECT_THAT(flag->calibration, testing::ElementsAre(kFanCalibratedPwm, kFanCalibratedPwm));
}

}  // namespace

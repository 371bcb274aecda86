// A stand-in for the board's hardware-monitor chip: three banks of registers that the setup programs the fans'
// curves into, and fans whose speeds follow those curves at the chip's simulated temperatures. It tells on the debug
// console what each fan was programmed to, and reports the fans as driven by pulse width in "SetupHWMFeatures".
#pragma once

#include "platform/protocols/hardware_monitor.h"
#include "platform/uefi/system_table.h"

namespace board {

// Bank 1 holds what the chip measures: each fan's speed in RPM, high byte first, and the temperatures in degrees.
inline constexpr UINT8 kMeasureBank = 1;
inline constexpr UINT8 kCpuFanSpeedHigh = 0x30;
inline constexpr UINT8 kCpuFanSpeedLow = 0x31;
inline constexpr UINT8 kChassisFanSpeedHigh = 0x32;
inline constexpr UINT8 kChassisFanSpeedLow = 0x33;
inline constexpr UINT8 kCpuTemperature = 0x40;
inline constexpr UINT8 kSystemTemperature = 0x41;

// The speed of chip fan 1 or 2 now.
UINT32 ChipFanSpeed(HARDWARE_MONITOR_PROTOCOL& chip, UINT8 fan);

EFI_STATUS HardwareMonitorEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

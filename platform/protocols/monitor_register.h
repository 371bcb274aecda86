// The board's hardware-monitor chip, read by register: temperatures, voltages and fan speeds.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

// The registers that the setup shows.
inline constexpr UINT16 kMonitorProcessorTemperature = 0x92D;
inline constexpr UINT16 kMonitorBoardTemperature = 0x92F;
inline constexpr UINT16 kMonitorProcessorFan = 0x931;
inline constexpr UINT16 kMonitorChassisFan = 0x933;
inline constexpr UINT16 kMonitorCoreVoltage = 0x935;
inline constexpr UINT16 kMonitor3V3Voltage = 0x937;
inline constexpr UINT16 kMonitor5VVoltage = 0x939;
inline constexpr UINT16 kMonitor12VVoltage = 0x93B;

struct MONITOR_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("4F52A445-7682-45AB-CEB2-152E0C2DB4E6");

  // Tenths of a degree Celsius.
  EFI_STATUS(EFIAPI* ReadTemperature)(UINT16 register_index, UINT32* tenths_celsius);
  EFI_STATUS(EFIAPI* ReadVoltage)(UINT16 register_index, UINT32* millivolts);
  // Revolutions per minute; 0 for a fan that stands still or is not there.
  EFI_STATUS(EFIAPI* ReadFanSpeed)(UINT16 register_index, UINT32* rpm);
};
static_assert(offsetof(MONITOR_REGISTER_PROTOCOL, ReadVoltage) == 8 &&
              offsetof(MONITOR_REGISTER_PROTOCOL, ReadFanSpeed) == 16);

// Stand-ins for the board's measuring drivers: its clocks, hardware monitor, memory voltage, memory modules, processor
// name, platform kind and chipset. The virtual board has none of these, so the readings are made up: plausible values
// that wander a little every second.
#pragma once

#include "platform/protocols/chipset_information.h"
#include "platform/protocols/clock_information.h"
#include "platform/uefi/system_table.h"

namespace board {

inline constexpr size_t kMemorySlotCount = 2;

struct MemoryModule {
  bool present;
  const CHAR16* name;
  UINT64 size_mb;
  UINT64 speed_mhz;
};

struct SensorReadings {
  CLOCK_INFORMATION_PROTOCOL clocks;  // Installed as it is.
  UINT32 processor_temperature;       // Tenths of a degree Celsius.
  UINT32 board_temperature;
  UINT32 core_voltage;  // Millivolts.
  UINT32 voltage_3v3;
  UINT32 voltage_5v;
  UINT32 voltage_12v;
  UINT32 memory_voltage;
  UINT32 processor_fan;  // RPM.
  UINT32 chassis_fan;
  MemoryModule modules[kMemorySlotCount];
  const CHAR8* processor_name;
  UINT8 platform_kind;  // 0: none whose memory controller the setup reads.
  CHIPSET_IDENTITY chipset;
};

// What the stand-ins answer now. A test bench may change it, after HoldSensorReadings so that it stays as set.
SensorReadings& CurrentSensorReadings();
void HoldSensorReadings();

EFI_STATUS SensorsEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

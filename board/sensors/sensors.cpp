#include "board/sensors/sensors.h"

#include <algorithm>
#include <utility>

#include "board/hardware_monitor/hardware_monitor.h"
#include "platform/debug.h"
#include "platform/protocols/memory_information.h"
#include "platform/protocols/monitor_register.h"
#include "platform/protocols/platform_kind.h"
#include "platform/protocols/processor_name.h"
#include "platform/protocols/voltage_sensor.h"
#include "platform/services.h"
#include "platform/text.h"

namespace board {
namespace {

constexpr UINT64 kWanderPeriod = 10'000'000;  // One second, in 100 ns.
constexpr UINT32 kReferenceClockTenthsMhz = 1000;
constexpr UINT32 kRatioThousandths = 36'000;
constexpr UINT16 kChipsetVendor = 0x1022;
constexpr UINT16 kChipsetDevice = 0x43C6;
constexpr UINT8 kChipsetBus = 2;

constexpr CHAR16 kModuleName[] = u"PC4-25600 CL22";

SensorReadings gReadings = {
    .clocks = {.ProcessorClockMhz = 3600,
               .ProcessorClockTenthsMhz = 36'000,
               .RatioThousandths = kRatioThousandths,
               .MemoryClockMhz = 3200,
               .MemorySizeMb = 16'384},
    .processor_temperature = 410,
    .board_temperature = 320,
    .core_voltage = 1200,
    .voltage_3v3 = 3328,
    .voltage_5v = 5010,
    .voltage_12v = 12'096,
    .memory_voltage = 1200,
    .processor_fan = 1200,
    .chassis_fan = 900,
    .modules = {{true, kModuleName, 8192, 3200}, {true, kModuleName, 8192, 3200}},
    .processor_name = "Virtual 8-Core Processor @ 3.60 GHz",
    .platform_kind = 0,
    .chipset = {kChipsetVendor, kChipsetDevice, kChipsetBus},
};

EFI_EVENT gWanderTimer = nullptr;
UINT32 gRandom = 0x2545F491;

// A small step up, down or none, within bounds.
void Wander(UINT32& value, UINT32 low, UINT32 high, UINT32 step) {
  gRandom ^= gRandom << 13;
  gRandom ^= gRandom >> 17;
  gRandom ^= gRandom << 5;
  const INT64 direction = static_cast<INT64>(gRandom % 3) - 1;
  value = static_cast<UINT32>(std::clamp<INT64>(value + direction * step, low, high));
}

void EFIAPI WanderReadings(EFI_EVENT, void*) {
  SensorReadings& now = gReadings;
  UINT32 reference = now.clocks.ProcessorClockTenthsMhz * 1000 / kRatioThousandths;
  Wander(reference, kReferenceClockTenthsMhz - 2, kReferenceClockTenthsMhz + 2, 1);
  now.clocks.ProcessorClockTenthsMhz = reference * kRatioThousandths / 1000;
  now.clocks.ProcessorClockMhz = now.clocks.ProcessorClockTenthsMhz / 10;
  Wander(now.processor_temperature, 380, 450, 5);
  Wander(now.board_temperature, 300, 350, 5);
  Wander(now.core_voltage, 1188, 1212, 6);
  Wander(now.voltage_3v3, 3296, 3344, 16);
  Wander(now.voltage_5v, 4960, 5040, 20);
  Wander(now.voltage_12v, 11'952, 12'192, 48);
  Wander(now.memory_voltage, 1194, 1212, 6);
  Wander(now.processor_fan, 1150, 1250, 10);
  Wander(now.chassis_fan, 860, 940, 10);
}

EFI_STATUS Answer(UINT32* out, UINT32 value) {
  if (!out) return EFI_INVALID_PARAMETER;
  *out = value;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadTemperature(UINT16 index, UINT32* tenths) {
  switch (index) {
    case kMonitorProcessorTemperature: return Answer(tenths, gReadings.processor_temperature);
    case kMonitorBoardTemperature: return Answer(tenths, gReadings.board_temperature);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS EFIAPI ReadVoltage(UINT16 index, UINT32* millivolts) {
  switch (index) {
    case kMonitorCoreVoltage: return Answer(millivolts, gReadings.core_voltage);
    case kMonitor3V3Voltage: return Answer(millivolts, gReadings.voltage_3v3);
    case kMonitor5VVoltage: return Answer(millivolts, gReadings.voltage_5v);
    case kMonitor12VVoltage: return Answer(millivolts, gReadings.voltage_12v);
    default: return EFI_UNSUPPORTED;
  }
}

// The fans turn as the hardware-monitor chip drives them; without the chip the readings are made up too.
void ReadFansFromChip() {
  auto* chip = LocateProtocol<HARDWARE_MONITOR_PROTOCOL>();
  if (!chip) return;
  gReadings.processor_fan = ChipFanSpeed(*chip, 1);
  gReadings.chassis_fan = ChipFanSpeed(*chip, 2);
}

EFI_STATUS EFIAPI ReadFanSpeed(UINT16 index, UINT32* rpm) {
  if (gWanderTimer) ReadFansFromChip();
  switch (index) {
    case kMonitorProcessorFan: return Answer(rpm, gReadings.processor_fan);
    case kMonitorChassisFan: return Answer(rpm, gReadings.chassis_fan);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS EFIAPI ReadMemoryVoltage(UINT32* millivolts) { return Answer(millivolts, gReadings.memory_voltage); }

EFI_STATUS EFIAPI GetModule(UINTN slot, MEMORY_MODULE_RECORD* record) {
  if (!record) return EFI_INVALID_PARAMETER;
  if (slot >= kMemorySlotCount || !gReadings.modules[slot].present) return EFI_NOT_FOUND;
  const MemoryModule& module = gReadings.modules[slot];
  *record = {};
  SetFieldText(record->Name, BoundedText(module.name));
  record->SizeMb = module.size_mb;
  record->SpeedMhz = module.speed_mhz;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetProcessorName(UINTN index, const CHAR8** name) {
  if (!name) return EFI_INVALID_PARAMETER;
  if (index != 0) return EFI_NOT_FOUND;
  *name = gReadings.processor_name;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadPlatformByte(UINT16 offset, UINT8* value) {
  if (!value) return EFI_INVALID_PARAMETER;
  if (offset != kPlatformKindOffset) return EFI_UNSUPPORTED;
  *value = gReadings.platform_kind;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetChipsetIdentity(CHIPSET_IDENTITY* identity) {
  if (!identity) return EFI_INVALID_PARAMETER;
  *identity = gReadings.chipset;
  return EFI_SUCCESS;
}

MONITOR_REGISTER_PROTOCOL gMonitor = {ReadTemperature, ReadVoltage, ReadFanSpeed};
VOLTAGE_SENSOR_PROTOCOL gMemoryVoltage = {ReadMemoryVoltage};
MEMORY_INFORMATION_PROTOCOL gMemory = {GetModule};
PROCESSOR_NAME_PROTOCOL gProcessor = {GetProcessorName};
PLATFORM_KIND_PROTOCOL gPlatform = {ReadPlatformByte};
CHIPSET_INFORMATION_PROTOCOL gChipset = {GetChipsetIdentity};

}  // namespace

SensorReadings& CurrentSensorReadings() { return gReadings; }

void HoldSensorReadings() {
  if (gWanderTimer) gBS->CloseEvent(std::exchange(gWanderTimer, nullptr));
}

EFI_STATUS SensorsEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = InstallProtocol(handle, &gReadings.clocks);
  if (!EFI_ERROR(status)) status = InstallProtocol(handle, &gMonitor);
  if (!EFI_ERROR(status)) status = InstallProtocol(handle, &gMemoryVoltage);
  if (!EFI_ERROR(status)) status = InstallProtocol(handle, &gMemory);
  if (!EFI_ERROR(status)) status = InstallProtocol(handle, &gProcessor);
  if (!EFI_ERROR(status)) status = InstallProtocol(handle, &gPlatform);
  if (!EFI_ERROR(status)) status = InstallProtocol(handle, &gChipset);
  if (EFI_ERROR(status)) return status;
  // Without the timer the readings only stand still.
  status = gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, WanderReadings, nullptr, &gWanderTimer);
  if (!EFI_ERROR(status)) status = gBS->SetTimer(gWanderTimer, TimerPeriodic, kWanderPeriod);
  if (EFI_ERROR(status)) Trace("sensors: the readings stand still: %r\n", status);
  return EFI_SUCCESS;
}

}  // namespace board

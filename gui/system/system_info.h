// Live facts about the machine as the setup's pages show them: the board and firmware, the processor, its clocks,
// temperatures, voltages, fans and memory, each read from the board driver that measures it and made into text.
//
// Texts are new pool buffers of kInfoTextSize bytes, handed out in the caller's pointer after what it held is freed.
#pragma once

#include <string_view>

#include "platform/protocols/setup_variable_access.h"
#include "platform/uefi/base.h"

inline constexpr size_t kInfoTextLength = 81;  // Characters, the terminator included.
inline constexpr size_t kInfoTextSize = kInfoTextLength * sizeof(CHAR16);
inline constexpr UINT32 kDimmSlotCount = 2;

// What GetSensorValue reads.
enum SensorId : UINT32 {
  kSensorProcessorClock = 0,  // MHz
  kSensorProcessorClockTenths = 1,
  kSensorRatioThousandths = 2,
  kSensorCoreVoltage = 3,           // Millivolts
  kSensorProcessorTemperature = 4,  // Degrees Celsius
  kSensorBoardTemperature = 5,
  kSensorMemoryClock = 7,  // MHz
  kSensorMemoryVoltage = 8,
  kSensorMemorySize = 10,  // MB
  kSensor12VVoltage = 11,
  kSensor5VVoltage = 12,
  kSensor3V3Voltage = 13,
  kSensorProcessorFan = 14,  // RPM
  kSensorChassisFan = 15,
  kSensorFirstUnwiredFan = 16,
  kSensorLastUnwiredFan = 19,
};

// What GetSystemInfoText writes.
enum InfoId : UINT32 {
  kInfoBoardAndFirmware = 0,
  kInfoProcessorName = 1,
  kInfoProcessorClock = 2,
  kInfoProcessorClockTenths = 3,
  kInfoRatio = 4,
  kInfoCoreVoltage = 5,
  kInfoProcessorTemperature = 6,
  kInfoBoardTemperature = 7,
  kInfoMemory = 8,
  kInfoMemoryClock = 9,
  kInfoMemoryVoltage = 10,
  kInfoUnmeasuredVoltage = 11,
  kInfoMemorySize = 12,
  kInfo3V3Voltage = 13,
  kInfo5VVoltage = 14,
  kInfo12VVoltage = 15,
  kInfoProcessorFan = 16,
  kInfoChassisFan = 17,
  kInfoUnwiredFan = 21,
};

// Always EFI_SUCCESS; 0 when the reading cannot be had.
EFI_STATUS GetSensorValue(UINT32 sensor, UINT64* value);

// EFI_SUCCESS. An unknown id gives a null text. Without the "Setup" and "KFan" variables the pointer is left alone.
// `raw_value` (may be null) receives the reading behind the text.
EFI_STATUS GetSystemInfoText(UINT32 info, CHAR16** text, UINT64* raw_value);

// "DIMM_A1: " and what the slot holds, or N/A. Does nothing when `*text` already holds one.
EFI_STATUS GetDimmText(UINT32 slot, CHAR16** text);

// Run when the graphical setup starts.
void InitSystemInformation();

// Whether page switches slide: the "Setup" byte that turns that off reads 0, or cannot be read.
bool IsSetupByte439Clear();

// The setup's working variables, found when first needed.
SETUP_VARIABLE_ACCESS_PROTOCOL* GetSetupVariableAccess();

// Frees `*text` and puts a new buffer of `length` characters there, holding as much of `value` as fits.
void ReplaceText(CHAR16** text, std::u16string_view value, size_t length = kInfoTextLength);

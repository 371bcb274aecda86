/*
 * Gathers sensor readings, processor and memory facts and turns them into the texts that the setup
 * pages show. A request for an info id goes through GetSystemInfoText to InfoText, which searches
 * the voltage, temperature and fan tables before the remaining ids. Readings come from platform
 * protocols through ReadSensor, and a missing one becomes 0. Fan warning limits come from the
 * working copy of the setup variables, so a limit the user has just edited counts at once. Texts
 * are pool blocks held in the caller's pointer, which ReplaceText frees and refills.
 */
#include "gui/system/system_info.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "engine/text/hii_strings.h"
#include "gui/system/board_profile.h"
#include "gui/system/sata_ports.h"
#include "platform/firmware_identity.h"
#include "platform/print.h"
#include "platform/protocols/clock_information.h"
#include "platform/protocols/memory_information.h"
#include "platform/protocols/monitor_register.h"
#include "platform/protocols/processor_name.h"
#include "platform/protocols/voltage_sensor.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/variables/fan_settings.h"
#include "platform/variables/setup.h"
#include "resources/string_ids.h"

namespace {

// A longer name breaks at its last blank before this position.
constexpr size_t kProcessorNameLineLength = 37;

constexpr UINT32 kTenthsPerDegree = 10;
constexpr UINT32 kMillivoltsPerVolt = 1000;
constexpr UINT32 kThousandths = 1000;

// Eight characters hold a seven-character name and its terminator; a longer name needs a wider
// array.
constexpr char16_t kDimmSlotNames[kDimmSlotCount][8] = {u"DIMM_A1", u"DIMM_B1"};

// Found on first use and kept from then on. While it is null, every call of GetSetupVariableAccess
// looks again, so asking before the protocol is installed does no harm.
SETUP_VARIABLE_ACCESS_PROTOCOL* gSetupVariableAccess = nullptr;

// A reading normal from `low` to `high`, both included.
struct NormalRange {
  UINT64 low;
  UINT64 high;
  bool Holds(UINT64 value) const { return value >= low && value <= high; }
};

struct VoltageRow {
  InfoId info;
  std::optional<SensorId> sensor;  // None: shown as 0.
  NormalRange normal;
};

// Ranges are in millivolts. The 3.3, 5 and 12 volt rows allow ten percent either way, as in 2970
// to 3630 around 3300. A range that starts at 0 warns only of a high reading.
constexpr VoltageRow kVoltageRows[] = {
    {kInfoCoreVoltage, kSensorCoreVoltage, {0, 1630}},       {kInfoMemoryVoltage, kSensorMemoryVoltage, {0, 2000}},
    {kInfoUnmeasuredVoltage, std::nullopt, {0, UINT64_MAX}}, {kInfo3V3Voltage, kSensor3V3Voltage, {2970, 3630}},
    {kInfo5VVoltage, kSensor5VVoltage, {4500, 5500}},        {kInfo12VVoltage, kSensor12VVoltage, {10'800, 13'200}},
};

// The highest normal value is included: a processor at 84 degrees is shown plainly, and at 85 in
// the warning colour.
struct TemperatureRow {
  InfoId info;
  SensorId sensor;
  UINT64 highest_normal;
};

constexpr TemperatureRow kTemperatureRows[] = {
    {kInfoProcessorTemperature, kSensorProcessorTemperature, 84},
    {kInfoBoardTemperature, kSensorBoardTemperature, 59},
};

struct FanRow {
  InfoId info;
  SensorId sensor;
  size_t limit_offset;  // Of its warning limit in "KFan".
};

constexpr FanRow kFanRows[] = {
    {kInfoProcessorFan, kSensorProcessorFan, offsetof(FAN_SETTINGS_VARIABLE, cpu_speed_limit)},
    {kInfoChassisFan, kSensorChassisFan, offsetof(FAN_SETTINGS_VARIABLE, chassis_speed_limit)},
    {kInfoUnwiredFan, kSensorLastUnwiredFan, offsetof(FAN_SETTINGS_VARIABLE, cpu_speed_limit)},
};

// A failed reading and a true zero look alike to the callers. A missing 3.3 volt reading therefore
// shows "0.000 V" as a warning, a missing temperature shows 0 without one, and a missing fan shows
// N/A.
UINT64 Sensor(SensorId id) {
  UINT64 value = 0;
  GetSensorValue(id, &value);
  return value;
}

// The pointer to member picks which of the protocol's functions to call, so temperatures, voltages
// and fan speeds share one lookup and one error path.
std::optional<UINT32> ReadMonitor(EFI_STATUS (EFIAPI* MONITOR_REGISTER_PROTOCOL::*member)(UINT16, UINT32*),
                                  UINT16 register_index) {
  auto* monitor = LocateProtocol<MONITOR_REGISTER_PROTOCOL>();
  UINT32 value = 0;
  if (!monitor || EFI_ERROR((monitor->*member)(register_index, &value))) return std::nullopt;
  return value;
}

std::optional<UINT32> ReadDegrees(UINT16 register_index) {
  const auto tenths = ReadMonitor(&MONITOR_REGISTER_PROTOCOL::ReadTemperature, register_index);
  // Whole degrees are kept and the tenths are cut off, not rounded: 456 becomes 45.
  return tenths ? std::optional(*tenths / kTenthsPerDegree) : std::nullopt;
}

std::optional<UINT32> ReadClock(UINT32 CLOCK_INFORMATION_PROTOCOL::*member) {
  const auto* clocks = LocateProtocol<CLOCK_INFORMATION_PROTOCOL>();
  return clocks ? std::optional(clocks->*member) : std::nullopt;
}

std::optional<UINT32> ReadMemoryVoltage() {
  auto* sensor = LocateProtocol<VOLTAGE_SENSOR_PROTOCOL>();
  UINT32 value = 0;
  if (!sensor || EFI_ERROR(sensor->Read(&value))) return std::nullopt;
  return value;
}

std::optional<UINT32> ReadSensor(UINT32 id) {
  using Monitor = MONITOR_REGISTER_PROTOCOL;
  using Clocks = CLOCK_INFORMATION_PROTOCOL;
  switch (id) {
    case kSensorProcessorClock: return ReadClock(&Clocks::ProcessorClockMhz);
    case kSensorProcessorClockTenths: return ReadClock(&Clocks::ProcessorClockTenthsMhz);
    case kSensorRatioThousandths: return ReadClock(&Clocks::RatioThousandths);
    case kSensorMemoryClock: return ReadClock(&Clocks::MemoryClockMhz);
    case kSensorMemorySize: return ReadClock(&Clocks::MemorySizeMb);
    case kSensorCoreVoltage: return ReadMonitor(&Monitor::ReadVoltage, kMonitorCoreVoltage);
    case kSensor3V3Voltage: return ReadMonitor(&Monitor::ReadVoltage, kMonitor3V3Voltage);
    case kSensor5VVoltage: return ReadMonitor(&Monitor::ReadVoltage, kMonitor5VVoltage);
    case kSensor12VVoltage: return ReadMonitor(&Monitor::ReadVoltage, kMonitor12VVoltage);
    case kSensorProcessorTemperature: return ReadDegrees(kMonitorProcessorTemperature);
    case kSensorBoardTemperature: return ReadDegrees(kMonitorBoardTemperature);
    case kSensorMemoryVoltage: return ReadMemoryVoltage();
    case kSensorProcessorFan: return ReadMonitor(&Monitor::ReadFanSpeed, kMonitorProcessorFan);
    case kSensorChassisFan: return ReadMonitor(&Monitor::ReadFanSpeed, kMonitorChassisFan);
    // An id without a case has no value, which GetSensorValue reports as 0.
    default: return std::nullopt;
  }
}

// The working copy of a variable, as many bytes as it has.
std::optional<Bytes> WorkingVariable(const CHAR16* name, const EFI_GUID& guid) {
  auto* access = GetSetupVariableAccess();
  void* buffer = nullptr;
  UINTN size = 0;
  // A null buffer counts as failure even when the call succeeds, so callers need only test the
  // optional.
  if (!access || EFI_ERROR(access->GetSetupVariableBuffer(name, &guid, &buffer, &size)) || !buffer) {
    return std::nullopt;
  }
  return BytesAt(buffer, size);
}

// A variable shorter than the expected layout reads as 0 past its end. For a fan limit that means
// no warning.
UINT8 ByteAt(Bytes bytes, size_t offset) { return offset < bytes.size() ? bytes[offset] : 0; }

std::u16string Coloured(bool warn, const std::u16string& text) { return warn ? kWarningColour + text : text; }

std::u16string VoltageText(UINT64 millivolts) {
  // The remainder is padded to three digits, so 12050 shows as "12.050 V" and not "12.50 V".
  return Format(u"%d.%03d V", millivolts / kMillivoltsPerVolt, millivolts % kMillivoltsPerVolt);
}

// "36x", "36.5x" or "36.25x".
std::u16string RatioText(UINT64 thousandths) {
  const UINT64 whole = thousandths / kThousandths;
  // Digits below a hundredth are cut. 36250 gives 25 and "36.25x"; 36500 gives 50 and "36.5x";
  // 36005 gives 0 but is not a whole ratio, so it shows "36.0x".
  const UINT64 hundredths = thousandths % kThousandths / 10;
  if (thousandths % kThousandths == 0) return Format(u"%dx", whole);
  if (hundredths % 10 == 0) return Format(u"%d.%dx", whole, hundredths / 10);
  return Format(u"%d.%02dx", whole, hundredths);
}

std::u16string ProcessorNameText() {
  auto* processor = LocateProtocol<PROCESSOR_NAME_PROTOCOL>();
  const CHAR8* name = nullptr;
  if (!processor || EFI_ERROR(processor->GetName(0, &name)) || !name) return EngineText(str::kNotAvailable);
  std::u16string text = Widen(BoundedText(name, kInfoTextLength - 1));
  if (text.size() > kProcessorNameLineLength) {
    // The search includes position 37 itself, so the first line can hold 37 characters. Only one
    // blank is replaced: the rest of the name stays on the second line, and a name without an
    // early blank is not broken.
    const size_t blank = text.find_last_of(u' ', kProcessorNameLineLength);
    if (blank != std::u16string::npos) text[blank] = u'\n';
  }
  return text;
}

// Slower than its limit warns; a limit of 0 in "KFan" never does.
std::u16string FanText(const FanRow& row, Bytes fans, UINT64& raw) {
  raw = Sensor(row.sensor);
  if (raw == 0) return std::u16string(kNameColour) + u"N/A";
  // The stored byte counts steps above the first: 3 gives a limit of four steps. A byte of 0 gives
  // exactly one step, which the next line takes as no limit. A speed equal to the limit already
  // warns.
  const UINT64 limit = kFanLimitStep * ByteAt(fans, row.limit_offset) + kFanLimitStep;
  return Coloured(limit != kFanLimitStep && raw <= limit, Format(u"%d RPM", raw));
}

// `raw` is set only for entries that have a reading, so the caller must start it at 0. An id found
// in no table and no case gives no text.
std::optional<std::u16string> InfoText(UINT32 info, Bytes fans, UINT64& raw) {
  for (const VoltageRow& row : kVoltageRows) {
    if (row.info != info) continue;
    raw = row.sensor ? Sensor(*row.sensor) : 0;
    return Coloured(!row.normal.Holds(raw), VoltageText(raw));
  }
  for (const TemperatureRow& row : kTemperatureRows) {
    if (row.info != info) continue;
    raw = Sensor(row.sensor);
    return Coloured(raw > row.highest_normal, Format(u"%d°C", raw));
  }
  for (const FanRow& row : kFanRows) {
    if (row.info == info) return FanText(row, fans, raw);
  }
  switch (info) {
    case kInfoBoardAndFirmware:
      return Format(u"%a    BIOS Ver. %a%a", gFirmwareIdentity.model, gFirmwareIdentity.version_major,
                    gFirmwareIdentity.version_minor);
    case kInfoProcessorName: return ProcessorNameText();
    case kInfoProcessorClock: raw = Sensor(kSensorProcessorClock); return Format(u"%d MHz", raw);
    case kInfoProcessorClockTenths:
      raw = Sensor(kSensorProcessorClockTenths);
      return Format(u"%d.%d MHz", raw / 10, raw % 10);
    case kInfoRatio: raw = Sensor(kSensorRatioThousandths); return RatioText(raw);
    case kInfoMemory:
      raw = Sensor(kSensorMemorySize);
      return Format(u"%d MB (DDR4 %dMHz)", raw, Sensor(kSensorMemoryClock));
    case kInfoMemoryClock: raw = Sensor(kSensorMemoryClock); return Format(u"%d MHz", raw);
    case kInfoMemorySize: raw = Sensor(kSensorMemorySize); return Format(u"%d MB", raw);
    default: return std::nullopt;
  }
}

std::u16string ModuleText(UINT32 slot) {
  auto* memory = LocateProtocol<MEMORY_INFORMATION_PROTOCOL>();
  MEMORY_MODULE_RECORD module{};
  // An empty slot and a missing protocol both show N/A.
  if (!memory || EFI_ERROR(memory->GetModule(slot, &module))) return u"N/A";
  return Format(u"%s %dMB %dMHz", FieldText(module.Name), module.SizeMb, module.SpeedMhz);
}

}  // namespace

SETUP_VARIABLE_ACCESS_PROTOCOL* GetSetupVariableAccess() {
  if (!gSetupVariableAccess) gSetupVariableAccess = LocateProtocol<SETUP_VARIABLE_ACCESS_PROTOCOL>();
  return gSetupVariableAccess;
}

void ReplaceText(CHAR16** text, std::u16string_view value, size_t length) {
  // The old text is freed before the new one is copied, so `value` must not point into it.
  // Clearing the pointer at the same time leaves null, not a stale address, if the allocation
  // fails.
  if (*text) gBS->FreePool(std::exchange(*text, nullptr));
  void* buffer = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, length * sizeof(CHAR16), &buffer))) return;
  auto* characters = static_cast<CHAR16*>(buffer);
  // One character is reserved for the terminator, so `length` must be at least 1. A longer value
  // is cut, and the fill below both terminates the text and clears the rest of the block.
  const size_t kept = std::min(value.size(), length - 1);
  std::copy_n(value.begin(), kept, characters);
  std::fill(characters + kept, characters + length, u'\0');
  *text = characters;
}

// Success is returned even when the sensor cannot be read; the caller sees only a value of 0.
EFI_STATUS GetSensorValue(UINT32 sensor, UINT64* value) {
  if (value) *value = ReadSensor(sensor).value_or(0);
  return EFI_SUCCESS;
}

EFI_STATUS GetSystemInfoText(UINT32 info, CHAR16** text, UINT64* raw_value) {
  if (!text) return EFI_SUCCESS;
  const auto setup = WorkingVariable(kSetupVariableName, kSetupVariableGuid);
  const auto fans = WorkingVariable(kFanSettingsName, kFanSettingsGuid);
  // Both working copies are required for every id, even those that use neither. Without them the
  // caller's text and raw value stay as they were, still with a success status.
  if (!setup || !fans) return EFI_SUCCESS;
  UINT64 raw = 0;
  const auto value = InfoText(info, *fans, raw);
  if (raw_value) *raw_value = raw;
  if (!value) {
    // An unknown id removes the old text, so the caller does not go on showing the previous entry.
    // Its raw value has already been set to 0.
    if (*text) gBS->FreePool(std::exchange(*text, nullptr));
    return EFI_SUCCESS;
  }
  ReplaceText(text, *value);
  return EFI_SUCCESS;
}

EFI_STATUS GetDimmText(UINT32 slot, CHAR16** text) {
  if (!text || slot >= kDimmSlotCount) return EFI_INVALID_PARAMETER;
  // Text that is already there is kept, so a module is read once for each caller's pointer. The
  // pointer must start as null, and it is still null after a success status if the allocation
  // failed.
  if (*text) return EFI_SUCCESS;
  ReplaceText(text, kNameColour + std::u16string(kDimmSlotNames[slot]) + u": " + kDeviceColour + ModuleText(slot));
  return EFI_SUCCESS;
}

bool IsSetupByte439Clear() {
  const auto setup = WorkingVariable(kSetupVariableName, kSetupVariableGuid);
  // A variable that cannot be reached, or is too short to hold the byte, counts as clear.
  return !setup || ByteAt(*setup, offsetof(SETUP_VARIABLE, page_animation_off)) == 0;
}

// The memory profiles of the easy page and the fan curves are prepared by those features, which this setup does not
// have yet.
void InitSystemInformation() {
  GetSetupVariableAccess();
  // The drive texts are built here once, and GetSataPortText answers EFI_NOT_FOUND until then, so
  // this must run before a page lists the ports.
  BuildSataPortTexts();
  Sensor(kSensorProcessorClockTenths);
  Sensor(kSensorRatioThousandths);
}

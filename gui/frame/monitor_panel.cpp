// The hardware-monitor panel beside the pages: the processor's, the memory's and the board's voltages, two readings to
// a line. One reading is taken on each refresh tick, and the panel is drawn again once all have been.
#include <algorithm>
#include <array>
#include <string>

#include "engine/text/hii_strings.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/frame/frame_nodes.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "gui/system/board_profile.h"
#include "gui/system/system_info.h"
#include "platform/owners.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/services.h"
#include "resources/string_ids.h"

namespace {

using enum WidgetKind;

struct MonitorRow {
  SensorId sensor;
  EFI_STRING_ID name;
  EFI_STRING_ID value;
};

struct MonitorGroup {
  EFI_STRING_ID title;
  std::span<const MonitorRow> rows;
  UINT64 BOARD_PROFILE::*count;
};

constexpr MonitorRow kCpuRows[] = {
    {kSensorProcessorClock, str::kMonitorFrequency, str::kCpuFrequencyReading},
    {kSensorProcessorTemperature, str::kMonitorTemperature, str::kCpuTemperatureReading},
    {kSensorProcessorClockTenths, str::kMonitorApuFrequency, str::kApuFrequencyReading},
    {kSensorRatioThousandths, str::kMonitorRatio, str::kRatioReading},
    {kSensorCoreVoltage, str::kMonitorCoreVoltage, str::kCoreVoltageReading},
};
constexpr MonitorRow kMemoryRows[] = {
    {kSensorMemoryClock, str::kMonitorFrequency, str::kMemoryFrequencyReading},
    {kSensorMemoryVoltage, str::kMonitorVoltage, str::kMemoryVoltageReading},
    {kSensorMemorySize, str::kMonitorCapacity, str::kMemoryCapacityReading},
};
constexpr MonitorRow kVoltageRows[] = {
    {kSensor12VVoltage, str::kMonitor12V, str::kReading12V},
    {kSensor5VVoltage, str::kMonitor5V, str::kReading5V},
    {kSensor3V3Voltage, str::kMonitor3V3, str::kReading3V3},
};

constexpr MonitorGroup kGroups[] = {
    {str::kMonitorCpu, kCpuRows, &BOARD_PROFILE::cpu_row_count},
    {str::kMonitorMemory, kMemoryRows, &BOARD_PROFILE::memory_row_count},
    {str::kMonitorVoltage, kVoltageRows, &BOARD_PROFILE::voltage_row_count},
};

// What each refresh tick reads, in turn, and the string that shows it.
struct RefreshRow {
  InfoId info;
  EFI_STRING_ID value;
};
constexpr std::array<RefreshRow, kMonitorRefreshRows> kRefreshTable = {{
    {kInfoProcessorClock, str::kCpuFrequencyReading},
    {kInfoProcessorTemperature, str::kCpuTemperatureReading},
    {kInfoProcessorClockTenths, str::kApuFrequencyReading},
    {kInfoCoreVoltage, str::kCoreVoltageReading},
    {kInfoRatio, str::kRatioReading},
    {kInfoMemoryClock, str::kMemoryFrequencyReading},
    {kInfoMemoryVoltage, str::kMemoryVoltageReading},
    {kInfoMemorySize, str::kMemoryCapacityReading},
    {kInfo12VVoltage, str::kReading12V},
    {kInfo5VVoltage, str::kReading5V},
    {kInfo3V3Voltage, str::kReading3V3},
}};

constexpr size_t kMaxFormattedLength = 1024;

std::unique_ptr<ITEM_DATA> TextData(EFI_STRING_ID text, UINT32 sensor = 0) {
  auto data = std::make_unique<MONITOR_ROW_DATA>();
  data->text_or_value = text;
  data->sensor = sensor;
  return data;
}

void AppendLabel(MENU_NODE& parent, UINT32 key, EFI_STRING_ID text, UINT32 sensor) {
  MENU_NODE& label = AppendFrameNode(parent, {Label, key, ValueType::Text}, ItemCategory::Graphical,
                                     graphical_item::kTitleText, TextData(text, sensor));
  label.bound_kind = ValueStyle::LengthLimits;
}

void AppendGroup(MENU_NODE& column, const MonitorGroup& group, size_t count) {
  MENU_NODE& title = AppendFrameNode(column, {RowContainer, panel_key::kTitleRow}, ItemCategory::Graphical, 0);
  AppendLabel(title, panel_key::kGroupTitle, group.title, 0);
  for (size_t i = 0; i < count; ++i) {
    const MonitorRow& row = group.rows[i];
    const bool full = i + 1 == count && count % 2 == 1;
    MENU_NODE& line = AppendFrameNode(column, {RowContainer, full ? panel_key::kFullRow : panel_key::kHalfRow},
                                      ItemCategory::Graphical, 0);
    AppendLabel(line, full ? panel_key::kFullName : panel_key::kHalfName, row.name, row.sensor);
    AppendLabel(line, full ? panel_key::kFullValue : panel_key::kHalfValue, row.value, row.sensor);
  }
}

bool PointerIsDragging() {
  auto* pointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  return pointer && pointer->IsDragging && pointer->IsDragging(pointer);
}

}  // namespace

void BuildHardwareMonitorPanel() {
  MENU_NODE* column = FindNodeByKey(gAdvancedFrame, frame_key::kMonitorColumn);
  if (!column) return;
  bool earlier_rows = false;
  for (const MonitorGroup& group : kGroups) {
    const size_t count = std::min<size_t>(gBoardProfile.*group.count, group.rows.size());
    if (count == 0) continue;
    if (earlier_rows) AppendFrameNode(*column, {Image, panel_key::kSeparator}, ItemCategory::Graphical, 0);
    AppendGroup(*column, group, count);
    earlier_rows = true;
  }
  if (MENU_NODE* panel = FindNodeByKey(gAdvancedFrame, frame_key::kMonitorPanel)) {
    ApplyPropertyTable(*panel, kFrameLayout);
  }
}

void RefreshHardwareMonitorRow(MENU_ITEM&, const Value*) {
  if (PointerIsDragging()) return;
  if (gMonitorRefreshPosition >= kMonitorRefreshRows) {
    if (MENU_NODE* panel = FindNodeByKey(gAdvancedFrame, frame_key::kMonitorPanel)) {
      InvalidateNodeTree(*panel);
      panel->dirty = dirty::kValue;
      ApplyDirtyLevel(*panel);
    }
    gMonitorRefreshPosition = 0;
  }
  const RefreshRow& row = kRefreshTable[gMonitorRefreshPosition];
  CHAR16* text = nullptr;
  if (gBoardProfile.get_system_info_text) gBoardProfile.get_system_info_text(row.info, &text, nullptr);
  if (text) {
    SetHiiStringPrintf(gEngineHiiHandle, row.value, u"%s", static_cast<const char16_t*>(text));
    gBS->FreePool(text);
  }
  ++gMonitorRefreshPosition;
}

EFI_STATUS SetHiiStringList(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view format,
                            FormatArguments arguments) {
  std::u16string text = FormatList(format, arguments);
  if (text.size() > kMaxFormattedLength - 1) text.resize(kMaxFormattedLength - 1);
  if (!gHiiString) {
    const EFI_STATUS status = LocateHiiProtocols();
    if (EFI_ERROR(status)) return status;
  }
  UINTN size = 0;
  EFI_STATUS status = gHiiString->GetLanguages(gHiiString, package, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  std::string languages(size, '\0');
  status = gHiiString->GetLanguages(gHiiString, package, reinterpret_cast<CHAR8*>(languages.data()), &size);
  if (EFI_ERROR(status)) return status;
  languages.resize(std::min<size_t>(size, languages.find('\0')));
  for (size_t start = 0; start < languages.size();) {
    size_t end = languages.find(';', start);
    if (end == std::string::npos) end = languages.size();
    const std::string language = languages.substr(start, end - start);
    if (!language.empty()) {
      status = gHiiString->SetString(gHiiString, package, id, reinterpret_cast<const CHAR8*>(language.c_str()),
                                     text.c_str(), nullptr);
      if (EFI_ERROR(status)) return status;
    }
    start = end + 1;
  }
  return EFI_SUCCESS;
}

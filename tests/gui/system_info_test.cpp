#include <gtest/gtest.h>

#include <set>

#include "board/sensors/sensors.h"
#include "board/settings/factory_settings.h"
#include "gui/system/board_profile.h"
#include "gui/system/system_info.h"
#include "platform/protocols/setup_variable_access.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/variables/fan_settings.h"
#include "tests/support/sim_board.h"

namespace {

// The setup's working copies, as the access protocol hands them out.
SETUP_VARIABLE gSetup{};
FAN_SETTINGS_VARIABLE gFans = board::kStandardSettings.fans;
bool gHasFans = true;

EFI_STATUS EFIAPI GetWorkingCopy(const CHAR16* name, const EFI_GUID* guid, void** buffer, UINTN* size) {
  const auto hand_out = [&](auto& variable) {
    *buffer = &variable;
    *size = sizeof(variable);
    return EFI_SUCCESS;
  };
  if (BoundedText(name) == kSetupVariableName && *guid == kSetupVariableGuid) return hand_out(gSetup);
  if (gHasFans && BoundedText(name) == kFanSettingsName && *guid == kFanSettingsGuid) return hand_out(gFans);
  return EFI_NOT_FOUND;
}

std::u16string Warning(std::u16string_view text) { return kWarningColour + std::u16string(text); }

class SystemInfo : public testing::Test {
 protected:
  SystemInfo() {
    board::HoldSensorReadings();
    access_.GetSetupVariableBuffer = GetWorkingCopy;
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, &access_);
  }

  // The text, or "<none>".
  std::u16string Info(UINT32 info, UINT64* raw = nullptr) {
    CHAR16* text = nullptr;
    EXPECT_EQ(GetSystemInfoText(info, &text, raw), EFI_SUCCESS);
    const std::u16string shown = text ? text : u"<none>";
    if (text) gBS->FreePool(text);
    return shown;
  }

  SimBoard machine_;
  board::SensorReadings& readings_ = board::CurrentSensorReadings();
  SETUP_VARIABLE_ACCESS_PROTOCOL access_{};
};

TEST_F(SystemInfo, ReadingsOutsideTheirRangeWarn) {
  struct Case {
    UINT32 board::SensorReadings::*reading;
    UINT32 value;
    UINT32 info;
    std::u16string shown;
  };
  using R = board::SensorReadings;
  const Case cases[] = {
      {&R::core_voltage, 1200, kInfoCoreVoltage, u"1.200 V"},
      {&R::core_voltage, 1630, kInfoCoreVoltage, u"1.630 V"},
      {&R::core_voltage, 1631, kInfoCoreVoltage, Warning(u"1.631 V")},
      {&R::memory_voltage, 2000, kInfoMemoryVoltage, u"2.000 V"},
      {&R::memory_voltage, 2001, kInfoMemoryVoltage, Warning(u"2.001 V")},
      {&R::voltage_3v3, 2969, kInfo3V3Voltage, Warning(u"2.969 V")},
      {&R::voltage_3v3, 3630, kInfo3V3Voltage, u"3.630 V"},
      {&R::voltage_5v, 4500, kInfo5VVoltage, u"4.500 V"},
      {&R::voltage_5v, 5501, kInfo5VVoltage, Warning(u"5.501 V")},
      {&R::voltage_12v, 10'799, kInfo12VVoltage, Warning(u"10.799 V")},
      {&R::voltage_12v, 12'096, kInfo12VVoltage, u"12.096 V"},
      {&R::processor_temperature, 849, kInfoProcessorTemperature, u"84°C"},
      {&R::processor_temperature, 850, kInfoProcessorTemperature, Warning(u"85°C")},
      {&R::board_temperature, 599, kInfoBoardTemperature, u"59°C"},
      {&R::board_temperature, 600, kInfoBoardTemperature, Warning(u"60°C")},
  };
  for (const Case& c : cases) {
    readings_.*c.reading = c.value;
    EXPECT_EQ(Info(c.info), c.shown) << "info " << c.info << " at " << c.value;
  }
  EXPECT_EQ(Info(kInfoUnmeasuredVoltage), u"0.000 V");
}

TEST_F(SystemInfo, AFanWarnsAtOrBelowItsLimitAndAStoppedOneIsNotAvailable) {
  struct Case {
    UINT8 limit;
    UINT32 rpm;
    std::u16string shown;
  };
  const Case cases[] = {
      {3, 0, kNameColour + std::u16string(u"N/A")},
      {3, 350, Warning(u"350 RPM")},
      {3, 400, Warning(u"400 RPM")},
      {3, 401, u"401 RPM"},
      {0, 50, u"50 RPM"},  // No limit.
  };
  for (const Case& c : cases) {
    gFans.cpu_speed_limit = c.limit;
    readings_.processor_fan = c.rpm;
    UINT64 raw = 12345;
    EXPECT_EQ(Info(kInfoProcessorFan, &raw), c.shown) << c.rpm << " RPM with limit " << int{c.limit};
    EXPECT_EQ(raw, c.rpm);
  }

  // The chassis fan has a limit of its own.
  gFans.cpu_speed_limit = 9;
  gFans.chassis_speed_limit = 1;
  readings_.chassis_fan = 900;
  EXPECT_EQ(Info(kInfoChassisFan), u"900 RPM");
  EXPECT_EQ(Info(kInfoUnwiredFan), kNameColour + std::u16string(u"N/A"));
}

TEST_F(SystemInfo, ClocksMemoryAndBoard) {
  readings_.clocks = {.ProcessorClockMhz = 3599,
                      .ProcessorClockTenthsMhz = 35'996,
                      .RatioThousandths = 36'000,
                      .MemoryClockMhz = 2400,
                      .MemorySizeMb = 16'384};
  EXPECT_EQ(Info(kInfoBoardAndFirmware), u"TERNA K9Z0M-V    BIOS Ver. 4008");
  EXPECT_EQ(Info(kInfoProcessorClock), u"3599 MHz");
  EXPECT_EQ(Info(kInfoProcessorClockTenths), u"3599.6 MHz");
  EXPECT_EQ(Info(kInfoRatio), u"36x");
  EXPECT_EQ(Info(kInfoMemory), u"16384 MB (DDR4 2400MHz)");
  EXPECT_EQ(Info(kInfoMemoryClock), u"2400 MHz");
  EXPECT_EQ(Info(kInfoMemorySize), u"16384 MB");
  for (const auto& [thousandths, shown] : {std::pair{36'500u, u"36.5x"}, {36'250u, u"36.25x"}, {36'050u, u"36.05x"}}) {
    readings_.clocks.RatioThousandths = thousandths;
    EXPECT_EQ(Info(kInfoRatio), shown);
  }
  UINT64 value = 1;
  EXPECT_EQ(GetSensorValue(6, &value), EFI_SUCCESS);
  EXPECT_EQ(value, 0u);
}

TEST_F(SystemInfo, ALongProcessorNameBreaksAtItsLastBlankBeforeTheLineEnds) {
  const std::pair<const char*, std::u16string> cases[] = {
      {"Virtual 8-Core Processor with Graphics @ 3.60 GHz", u"Virtual 8-Core Processor with\nGraphics @ 3.60 GHz"},
      {"Virtual Processor with Radiant Graphic", u"Virtual Processor with Radiant\nGraphic"},  // 38 characters.
      {"Virtual 8-Core Processor @ 3.60 GHz!!", u"Virtual 8-Core Processor @ 3.60 GHz!!"},     // 37 characters.
  };
  for (const auto& [name, shown] : cases) {
    readings_.processor_name = name;
    EXPECT_EQ(Info(kInfoProcessorName), shown);
  }
}

TEST_F(SystemInfo, WithoutTheFanSettingsNoTextIsMadeAndAnUnknownIdClearsTheText) {
  CHAR16* text = nullptr;
  ReplaceText(&text, u"before");
  gHasFans = false;
  GetSystemInfoText(kInfoCoreVoltage, &text, nullptr);
  EXPECT_EQ(BoundedText(text), u"before");

  gHasFans = true;
  GetSystemInfoText(30, &text, nullptr);
  EXPECT_EQ(text, nullptr);
}

TEST_F(SystemInfo, MemorySlotsShowTheirModuleOrNotAvailable) {
  readings_.modules[1].present = false;
  CHAR16* texts[2] = {};
  for (UINT32 slot = 0; slot < gBoardProfile.dimm_slot_count; ++slot) gBoardProfile.get_dimm_text(slot, &texts[slot]);
  EXPECT_EQ(BoundedText(texts[0]), u"\x1b[;37;mDIMM_A1: \x1b[;45;mPC4-25600 CL22 8192MB 3200MHz");
  EXPECT_EQ(BoundedText(texts[1]), u"\x1b[;37;mDIMM_B1: \x1b[;45;mN/A");

  // A slot that has its text keeps it.
  readings_.modules[1].present = true;
  CHAR16* const kept = texts[1];
  GetDimmText(1, &texts[1]);
  EXPECT_EQ(texts[1], kept);
  EXPECT_EQ(BoundedText(texts[1]), u"\x1b[;37;mDIMM_B1: \x1b[;45;mN/A");
}

TEST_F(SystemInfo, PageSwitchesSlideUnlessTheSetupTurnsThatOff) {
  EXPECT_TRUE(IsSetupByte439Clear());
  gSetup.page_animation_off = 1;
  EXPECT_FALSE(IsSetupByte439Clear());
}

// The stand-ins as they run on the board, in both places.
TEST(SensorStandIns, WanderGentlyWithinPlausibleRanges) {
  SimBoard machine;
  const board::SensorReadings& now = board::CurrentSensorReadings();
  std::set<UINT32> temperatures;
  for (int second = 0; second < 300; ++second) {
    machine.firmware.RunFor(1s);
    EXPECT_EQ(now.clocks.RatioThousandths, 36'000u);
    EXPECT_NEAR(now.clocks.ProcessorClockMhz, 3600, 10);
    EXPECT_EQ(now.clocks.ProcessorClockMhz, now.clocks.ProcessorClockTenthsMhz / 10);
    EXPECT_GE(now.processor_temperature, 380u);
    EXPECT_LE(now.processor_temperature, 450u);
    EXPECT_GE(now.board_temperature, 300u);
    EXPECT_LE(now.board_temperature, 350u);
    EXPECT_NEAR(now.voltage_12v, 12'000, 240);
    EXPECT_NEAR(now.processor_fan, 1200, 50);
    EXPECT_NEAR(now.chassis_fan, 900, 40);
    temperatures.insert(now.processor_temperature);
  }
  EXPECT_GT(temperatures.size(), 5u);
}

}  // namespace

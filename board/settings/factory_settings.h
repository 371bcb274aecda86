// The board's settings as it leaves the factory, and as the production line wants them.
#pragma once

#include "board/settings/board_variable.h"
#include "platform/variables/engine_settings.h"
#include "platform/variables/fan_settings.h"
#include "platform/variables/overclock.h"
#include "platform/variables/setup.h"

namespace board {

struct SettingsSet {
  SETUP_VARIABLE setup;
  ENGINE_SETTINGS_VARIABLE engine;
  BOARD_VARIABLE board;
  FAN_SETTINGS_VARIABLE fans;
  OVERCLOCK_SETTINGS_VARIABLE overclock;  // Neither boost nor power limit: the "Normal" tuning mode.
  FAN_CONFIG_VARIABLE fan_config;
};

// What the first power-on stores, and what "StdDefaults" goes back to. There is no legacy BIOS to make room for.
inline constexpr SettingsSet kStandardSettings = {
    .setup = {.csm_choice = CsmMode::Disabled,
              .csm_mode = CsmMode::Disabled,
              .boot_device_filter = BootDeviceFilter::UefiOnly,
              .network_roms = OptionRomPolicy::UefiFirst,
              .storage_roms = OptionRomPolicy::UefiFirst,
              .video_roms = OptionRomPolicy::UefiOnly,
              .other_roms = OptionRomPolicy::UefiFirst,
              .start_in_easy_mode = false,
              .tuning_mode = TuningMode::Normal,
              .show_setup_prompt = true},
    .engine = {.logo_mode = LogoMode::ScaledLogo},
    .board = {.drive_order = {DriveKind::Sata, DriveKind::Other, DriveKind::Usb}},
    // Both fans follow the standard curve by pulse width, and warn at or below 300 RPM. The manual curve starts
    // quiet and reaches full speed at 70 degrees.
    .fans = {.cpu_control = FanControl::PulseWidth,
             .cpu_speed_limit = 2,
             .cpu_upper_temperature = 70,
             .cpu_upper_duty = 100,
             .cpu_middle_temperature = {55, 55},
             .cpu_middle_duty = {60, 60},
             .cpu_lower_temperature = {40, 40},
             .cpu_lower_duty = {30, 30},
             .chassis_control = FanControl::PulseWidth,
             .chassis_speed_limit = 2,
             .chassis_upper_temperature = 70,
             .chassis_upper_duty = 100,
             .chassis_middle_temperature = {55, 55},
             .chassis_middle_duty = {60, 60},
             .chassis_lower_temperature = {40, 40},
             .chassis_lower_duty = {30, 30}},
    // The standard curves rise with the temperature to full duty at the last point; a fan driven by voltage needs
    // more to turn at all. Turbo reaches each step 5 degrees sooner, Silent 5 to 10 degrees later.
    .fan_config = {.cpu_standard = {{{35, 50, 65, 75, 85}, {77, 128, 191, 230}},
                                    {{35, 50, 65, 75, 85}, {153, 178, 210, 235}}},
                   .chassis_standard = {{{30, 45, 60, 70, 80}, {64, 115, 178, 222}},
                                        {{30, 45, 60, 70, 80}, {153, 178, 204, 230}}},
                   .turbo_offset = {{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}},
                   .silent_offset = {{5, 8, 10, 10, 10}, {5, 8, 10, 10, 10}}},
};

// "MfgDefaults": a tester wants to read the POST messages and to reach every page at once.
inline constexpr SettingsSet kManufacturingSettings = [] {
  SettingsSet settings = kStandardSettings;
  settings.setup.start_in_easy_mode = false;
  settings.setup.page_animation_off = true;
  settings.engine.logo_mode = LogoMode::Text;
  return settings;
}();

}  // namespace board

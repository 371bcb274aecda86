// The board's settings as it leaves the factory, and as the production line wants them.
#pragma once

#include "board/settings/board_variable.h"
#include "platform/variables/engine_settings.h"
#include "platform/variables/setup.h"

namespace board {

struct SettingsSet {
  SETUP_VARIABLE setup;
  ENGINE_SETTINGS_VARIABLE engine;
  BOARD_VARIABLE board;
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
              .start_in_easy_mode = true,
              .tuning_mode = TuningMode::Normal,
              .show_setup_prompt = true},
    .engine = {.logo_mode = LogoMode::ScaledLogo},
    .board = {.drive_order = {DriveKind::Sata, DriveKind::Other, DriveKind::Usb}},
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

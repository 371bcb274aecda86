// The board's counts and hooks. The easy page, the hardware-monitor panel, the fan page, favourites and the menu tree
// reach the board's facts only through this record, so that they do not depend on the board.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/hii.h"

// Label texts change colour at ESC followed by one of these.
inline constexpr char16_t kNameColour[] = u"\x1b[;37;m";     // A slot's or a port's name; a fan that stands still.
inline constexpr char16_t kDeviceColour[] = u"\x1b[;45;m";   // What sits in the slot or on the port.
inline constexpr char16_t kWarningColour[] = u"\x1b[;42;m";  // A reading outside its normal range.

struct BOARD_PROFILE {
  UINT64 cpu_row_count;  // Rows of the hardware-monitor panel's groups.
  UINT64 memory_row_count;
  UINT64 voltage_row_count;
  EFI_STATUS (*get_sensor_value)(UINT32 sensor, UINT64* value);
  UINT64 fan_count;  // Fans of the fan page; set again when its profiles are built.
  UINT64 dimm_slot_count;
  EFI_STATUS (*get_dimm_text)(UINT32 slot, CHAR16** text);
  EFI_STATUS (*get_system_info_text)(UINT32 info, CHAR16** text, UINT64* raw_value);
  UINT64 fan_row_count;  // Of the easy page.
  // The tuning mode of the easy page: its own functions, which that page sets here.
  EFI_STATUS (*get_system_tuning_mode)(UINT8* mode, UINT8* count);
  EFI_STATUS (*set_system_tuning_mode)(UINT8 mode);
  UINT64 sata_port_count;
  EFI_STATUS (*get_sata_port_text)(UINT32 port, CHAR16** text);
  // A storage tool's button on the easy page; this board has none.
  UINT64 storage_tool_count;
  void (*open_storage_tool)();
  void (*refresh_storage_tool)();
  BOOLEAN (*is_live_readout_question)(EFI_STRING_ID prompt, UINT8* marks);
  EFI_STATUS (*format_live_readout)(EFI_STRING_ID prompt, UINT32 channel, CHAR16** text);
  UINT64 last_word;
};

extern BOARD_PROFILE gBoardProfile;

// The board's text for the indicator `mark` beside the control with that prompt: the live reading of that channel of
// the memory controller. Nothing when the board shows none.
std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID prompt_id, UINT8 mark);

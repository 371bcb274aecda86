/*
 * Binds this board's counts and hook functions into the one record that the pages read. A null
 * hook means the board lacks that feature, so GetIndicatorText tests the hook before calling it.
 * Texts from the live-readout hook are pool memory that the caller frees, while SATA texts stay
 * with their module.
 */
#include "gui/system/board_profile.h"

#include <utility>

#include "gui/system/live_readouts.h"
#include "gui/system/sata_ports.h"
#include "gui/system/system_info.h"
#include "platform/services.h"
#include "platform/text.h"

BOARD_PROFILE gBoardProfile = {
    .cpu_row_count = 5,
    .memory_row_count = 3,
    .voltage_row_count = 3,
    .get_sensor_value = GetSensorValue,
    .fan_count = 2,
    .dimm_slot_count = kDimmSlotCount,
    .get_dimm_text = GetDimmText,
    .get_system_info_text = GetSystemInfoText,
    .fan_row_count = 2,
    .get_system_tuning_mode = nullptr,
    .set_system_tuning_mode = nullptr,
    .sata_port_count = kSataPortCount,
    .get_sata_port_text = GetSataPortText,
    .storage_tool_count = 0,
    .open_storage_tool = nullptr,
    .refresh_storage_tool = nullptr,
    .is_live_readout_question = IsLiveReadoutQuestion,
    .format_live_readout = FormatLiveReadout,
    .last_word = 1,
};

std::optional<std::u16string> GetIndicatorText(EFI_STRING_ID prompt_id, UINT8 mark) {
  if (!gBoardProfile.format_live_readout) return std::nullopt;
  CHAR16* text = nullptr;
  const EFI_STATUS status = gBoardProfile.format_live_readout(prompt_id, mark, &text);
  if (!text) return std::nullopt;
  std::optional<std::u16string> shown;
  // The text is copied before its pool block is freed, and the block is freed on an error status
  // too.
  if (!EFI_ERROR(status)) shown.emplace(BoundedText(text, kInfoTextLength));
  gBS->FreePool(text);
  return shown;
}

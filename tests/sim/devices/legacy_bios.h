// A legacy BIOS with a BBS table. It boots nothing: it notes what it was asked for, and comes back.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/uefi/legacy_bios.h"
#include "tests/sim/bound_protocol.h"
#include "tests/sim/firmware.h"

namespace sim {

class LegacyBios {
 public:
  struct Boot {
    std::optional<UINT16> device_type;  // Of the option, if there was one.
    std::vector<UINT16> priorities;     // Of every entry at that moment.

    bool operator==(const Boot&) const = default;
  };

  explicit LegacyBios(Firmware& firmware);

  // Appends an entry without a priority. A description goes into the memory of the option ROMs.
  void AddDevice(UINT16 type, std::string_view description = {}, EFI_HANDLE handle = nullptr);

  std::vector<BBS_TABLE> devices;
  std::vector<HDD_INFO> channels;
  std::vector<Boot> boots;
  EFI_STATUS boot_result = EFI_DEVICE_ERROR;

 private:
  EFI_STATUS LegacyBoot(const BBS_BBS_DEVICE_PATH* option, UINT32 options_size, void* options);
  EFI_STATUS GetBbsInfo(UINT16* channel_count, HDD_INFO** channel_table, UINT16* device_count, BBS_TABLE** table);

  Firmware& firmware_;
  Bound<EFI_LEGACY_BIOS_PROTOCOL, LegacyBios> protocol_{this};
  REAL_MODE_POINTER free_memory_ = {.Offset = 0, .Segment = 0xC800};
};

}  // namespace sim

// The legacy BIOS and the devices in its BBS table.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/bytes.h"
#include "platform/uefi/legacy_bios.h"

// Null on a board without one.
EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios();

// The legacy BIOS's own tables, not copies.
struct BbsInfo {
  std::span<HDD_INFO> channels;
  std::span<BBS_TABLE> devices;
};

std::optional<BbsInfo> GetBbsInfo();

// The BBS device type of a path that starts with a BBS node; nothing for any other path.
std::optional<UINT16> LegacyDeviceTypeOf(Bytes path);

// What the menus call the device at `index`, which must lie within the table.
std::u16string GetLegacyDeviceName(const BbsInfo& bbs, size_t index);

// "LegacyDevOrder": for each kind of legacy device a group of BBS table indexes, in the order of their priority.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/bytes.h"
#include "platform/variables/legacy_dev_order.h"

// Added to the stored entry of a disabled device. In the working cache the whole entry is the disabled boot number.
inline constexpr UINT16 kLegacyDisabledMark = 0xFF00;

constexpr bool IsLegacyEntryDisabled(UINT16 entry) { return entry > 0xFF; }
// An operating system can write the variable, so this may lie beyond the BBS table.
constexpr UINT8 BbsIndexOf(UINT16 entry) { return entry & 0xFF; }

struct LEGACY_DEV_ORDER_GROUP {
  // The type and the length, which lie before the entries.
  static constexpr size_t kHeaderSize = 6;

  UINT32 type = 0;  // The BBS device type.
  std::vector<UINT16> entries;
  size_t offset = 0;  // Where it was found in the value.

  size_t Size() const { return kHeaderSize + entries.size() * sizeof(UINT16); }
};

struct LegacyOrder {
  std::vector<LEGACY_DEV_ORDER_GROUP> groups;  // Up to the first one that is malformed or does not fit.
  bool well_formed = true;                     // There is no such group; zeros that pad the value are none.
};

LegacyOrder ParseLegacyOrder(Bytes value);

// The group that starts at `offset`, if it is well formed.
std::optional<LEGACY_DEV_ORDER_GROUP> ParseLegacyGroup(Bytes value, size_t offset);

Buffer SerializeLegacyOrder(std::span<const LEGACY_DEV_ORDER_GROUP> groups);

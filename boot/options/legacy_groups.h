// Tying each legacy boot option to its group of devices in "LegacyDevOrder".
#pragma once

#include "boot/options/option_list.h"
#include "engine/variables/cache.h"
#include "engine/variables/legacy_order.h"

// Signalled when the order of the boot devices is about to differ from the stored one.
inline constexpr EFI_GUID LEGACY_ORDER_CHANGED_GUID = Guid("1B6BC809-C986-4937-934F-1EA58622FE50");

// The paths of the legacy devices that the user disabled, one after the other. Its GUID is kBootManagerGuid.
inline constexpr CHAR16 kDisabledDevicesName[] = u"DisabledDevs";

// The number of the option whose group the priority questions show.
inline std::optional<UINT16> gCurrentBbsGroup;

// Stores the groups in the sequence of the boot order and gives each legacy option its members. An option without a
// group leaves the boot order. A malformed legacy order is left as it is.
void RebuildLegacyGroups();

// The option's group as the working cache has it or, before there is one, as it is stored.
std::optional<LEGACY_DEV_ORDER_GROUP> GetCachedLegacyGroup(const BOOT_OPTION_ENTRY& option);

// Replaces `target` with the groups of `source`, in the sequence of the stored boot order.
void AlignLegacyOrderToBootOrder(VARIABLE_CACHE_ENTRY& target, Bytes source);

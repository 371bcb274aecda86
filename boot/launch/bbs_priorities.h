// Telling the legacy BIOS in which order to try its devices. Priority 0 is tried first.
#pragma once

#include "boot/options/option_list.h"

// Ranks the devices of the legacy options in `order`, and no others.
void ApplyBbsPrioritiesForBoot(std::span<const UINT16> order);

// Ranks one device first and the rest by the boot order. Fails without a legacy BIOS that has the device.
bool ApplyBbsPrioritiesForMember(const LEGACY_MEMBER_ENTRY& member);

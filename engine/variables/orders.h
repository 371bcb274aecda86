// The boot, driver and legacy orders as their questions see them: a row of slots, each holding a number or "Disabled",
// with the disabled ones at the end.
#pragma once

#include <optional>
#include <span>

#include "engine/variables/option_summary.h"
#include "platform/bytes.h"

// Carries out the choice of `choice` for a slot so that no number appears twice: it trades places with the number that
// was there, joins the end of the enabled slots, or, being `disabled`, closes the gap. `slot` must lie within `order`.
void PlaceInOrder(std::span<UINT16> order, size_t slot, UINT16 choice, UINT16 disabled);

// The whole new order after a choice for the slot at `offset` of the cached one; nothing when there is no such slot.
std::optional<Buffer> ConvertOrderValue(const OptionSummary& summary, Bytes cached, UINT32 offset, UINT16 choice);

// From the stored form to the cached one: of a boot or driver order, and of a legacy order.
void ShowInactiveOptionsAsDisabled(const OptionSummary& summary, MutableBytes value);
void ShowInactiveDevicesAsDisabled(UINT16 disabled, MutableBytes value);

// The groups of the default legacy order, in the sequence of those of the stored order; the stored order itself when
// they do not add up to it, and empty when the two cannot be compared. `bbs_devices` has the handle of each BBS entry.
Buffer ArrangeDefaultLegacyOrder(Bytes default_order, Bytes stored_order, std::span<const EFI_HANDLE> bbs_devices);

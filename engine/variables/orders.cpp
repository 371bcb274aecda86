#include "engine/variables/orders.h"

#include "engine/variables/legacy_order.h"
#include "platform/device_path.h"
#include "platform/uefi/global_variables.h"

namespace {

std::optional<UINT32> AttributesOf(const OptionSummary& summary, UINT16 number) {
  const auto found = std::ranges::find(summary.options, number, &OptionSummary::Option::number);
  return found != summary.options.end() ? std::optional(found->attributes) : std::nullopt;
}

bool IsHidden(const OptionSummary& summary, UINT16 number) {
  return AttributesOf(summary, number).value_or(0) & LOAD_OPTION_HIDDEN;
}

bool IsUsbDeviceHandle(EFI_HANDLE handle) {
  return handle && std::ranges::any_of(PathNodes(PathOfHandle(handle)), [](const PathNode& node) {
           return node.type == MESSAGING_DEVICE_PATH &&
                  (node.subtype == MSG_USB_DP || node.subtype == MSG_USB_CLASS_DP || node.subtype == MSG_USB_WWID_DP);
         });
}

// USB drives may form a hard-disk group of their own, which only its devices tell from the other.
bool IsUsbDiskGroup(const LEGACY_DEV_ORDER_GROUP& group, std::span<const EFI_HANDLE> bbs_devices) {
  if (group.type != BBS_TYPE_HARDDRIVE || group.entries.empty()) return false;
  const size_t index = BbsIndexOf(group.entries.front());
  return index < bbs_devices.size() && IsUsbDeviceHandle(bbs_devices[index]);
}

}  // namespace

void PlaceInOrder(std::span<UINT16> order, size_t slot, UINT16 choice, UINT16 disabled) {
  const auto place = order.begin() + slot;
  if (*place == choice) return;
  if (choice == disabled) {
    *place = disabled;
    std::rotate(place, place + 1, order.end());
    return;
  }
  const auto present = std::ranges::find(order, choice);
  const auto target = *place == disabled ? std::ranges::find(order, disabled) : place;
  if (present == order.end()) {
    *target = choice;
  } else if (*place == disabled && present < target) {
    std::rotate(present, present + 1, target);
  } else {
    std::iter_swap(present, target);
  }
}

std::optional<Buffer> ConvertOrderValue(const OptionSummary& summary, Bytes cached, UINT32 offset, UINT16 choice) {
  auto order = ReadArray<UINT16>(cached);
  order.resize(summary.options.size(), summary.disabled_number);
  const size_t slot = offset / sizeof(UINT16);
  if (slot >= order.size()) return std::nullopt;

  // Hidden options stand last and have no question, so they must not move up into a slot that has one.
  size_t shown = order.size();
  while (shown > slot + 1 && IsHidden(summary, order[shown - 1]) && order[shown - 1] != choice) --shown;
  PlaceInOrder(std::span(order).first(shown), slot, choice, summary.disabled_number);
  return ToBuffer(ElementBytes(order));
}

void ShowInactiveOptionsAsDisabled(const OptionSummary& summary, MutableBytes value) {
  auto order = ReadArray<UINT16>(value);
  for (UINT16& number : order) {
    const auto attributes = AttributesOf(summary, number);
    if (attributes && !(*attributes & (LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN))) number = summary.disabled_number;
  }
  CopyBytes(value, ElementBytes(order));
}

void ShowInactiveDevicesAsDisabled(UINT16 disabled, MutableBytes value) {
  auto groups = ParseLegacyOrder(value).groups;
  for (auto& group : groups) std::ranges::replace_if(group.entries, IsLegacyEntryDisabled, disabled);
  CopyBytes(value, SerializeLegacyOrder(groups));
}

Buffer ArrangeDefaultLegacyOrder(Bytes default_order, Bytes stored_order, std::span<const EFI_HANDLE> bbs_devices) {
  if (stored_order.size() != default_order.size()) return {};
  const LegacyOrder defaults = ParseLegacyOrder(default_order);

  std::vector<LEGACY_DEV_ORDER_GROUP> arranged;
  size_t size = 0;
  for (const auto& group : ParseLegacyOrder(stored_order).groups) {
    const bool usb = IsUsbDiskGroup(group, bbs_devices);
    const auto match = std::ranges::find_if(defaults.groups, [&](const LEGACY_DEV_ORDER_GROUP& candidate) {
      return candidate.type == group.type && IsUsbDiskGroup(candidate, bbs_devices) == usb;
    });
    if (match == defaults.groups.end()) {
      if (!defaults.well_formed) return {};
      continue;
    }
    size += match->Size();
    if (size > stored_order.size()) break;
    arranged.push_back(*match);
  }
  return size == stored_order.size() ? SerializeLegacyOrder(arranged) : ToBuffer(stored_order);
}

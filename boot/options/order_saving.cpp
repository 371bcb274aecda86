// Storing the boot, driver and legacy orders. Their questions show "Disabled" in a slot; storage keeps every option
// and device in the order, and marks the disabled ones.

#include "boot/options/legacy_devices.h"
#include "boot/options/legacy_groups.h"
#include "boot/options/option_deletion.h"
#include "engine/events.h"
#include "engine/host.h"
#include "platform/device_path.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"

namespace {

bool Contains(std::span<const UINT16> numbers, UINT16 number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

// Writing no bytes deletes, and what is not there needs no deleting.
EFI_STATUS ReplaceVariable(const CHAR16* name, const EFI_GUID& guid, UINT32 attributes, Bytes value) {
  const EFI_STATUS status = WriteVariable(name, guid, attributes, value);
  return value.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

// One slot for each option. A default order may be older than the list: it may name options that are gone, and lack
// newer ones, which nobody has disabled.
std::vector<UINT16> SlotsOf(LoadOptionList& list, Bytes cached) {
  std::vector<UINT16> slots;
  for (const UINT16 number : ReadArray<UINT16>(cached)) {
    if (number == list.disabled_number || (list.Find(number) && !Contains(slots, number))) slots.push_back(number);
  }
  const bool user_disabled_some = Contains(slots, list.disabled_number);
  for (const BOOT_OPTION_ENTRY& option : list.options) {
    if (Contains(slots, option.number)) continue;
    if (option.IsHidden() || (option.IsActive() && !user_disabled_some)) slots.push_back(option.number);
  }
  while (slots.size() > list.options.size()) slots.erase(std::ranges::find(slots, list.disabled_number));
  slots.resize(list.options.size(), list.disabled_number);
  return slots;
}

EFI_STATUS StoreAttributes(const BOOT_OPTION_ENTRY& option) {
  const std::u16string& name = option.variable_name;
  auto stored = ReadVariable(name.c_str(), kGlobalVariableGuid);
  if (!stored || ReadAt<UINT32>(*stored) == option.attributes) return EFI_SUCCESS;
  CopyBytes(*stored, BytesOf(option.attributes));
  return WriteVariable(name.c_str(), kGlobalVariableGuid, kStoredRuntime, *stored);
}

EFI_STATUS SaveOptionOrder(LoadOptionList& list) {
  const Buffer cached = GetCachedVariable(list.order_index);
  if (cached.empty() && !list.options.empty()) return EFI_SUCCESS;
  std::vector<UINT16> order = SlotsOf(list, cached);

  EFI_STATUS first_error = EFI_SUCCESS;
  for (BOOT_OPTION_ENTRY& option : list.options) {
    if (!option.IsHidden()) {
      option.attributes &= ~LOAD_OPTION_ACTIVE;
      if (Contains(order, option.number)) option.attributes |= LOAD_OPTION_ACTIVE;
    }
    KeepFirstError(first_error, StoreAttributes(option));
  }
  for (const BOOT_OPTION_ENTRY& option : list.options) {
    const auto slot = std::ranges::find(order, list.disabled_number);
    if (slot != order.end() && !option.IsActive() && !option.IsHidden()) *slot = option.number;
  }

  if (&list == &gBootOptionList && list.ReadOrder() != order) SignalProtocolGuid(LEGACY_ORDER_CHANGED_GUID);
  KeepFirstError(first_error,
                 ReplaceVariable(list.order_name, kGlobalVariableGuid, kStoredRuntime, ElementBytes(order)));
  RemoveDeletedOptionVariables(list);
  return first_error;
}

Bytes PathOfBbsDevice(size_t index) {
  const auto bbs = GetBbsInfo();
  const EFI_HANDLE device = bbs && index < bbs->devices.size() ? bbs->devices[index].DeviceHandle : nullptr;
  return device ? PathOfHandle(device) : Bytes();
}

// Gives the "Disabled" slots of a group to the members that it no longer lists.
void MarkDisabledMembers(const BOOT_OPTION_ENTRY& option, LEGACY_DEV_ORDER_GROUP& group, ByteWriter& paths) {
  for (const LEGACY_MEMBER_ENTRY& member : option.legacy_members) {
    const auto slot = std::ranges::find(group.entries, gBootOptionList.disabled_number);
    if (slot == group.entries.end() || Contains(group.entries, member.bbs_index)) continue;
    *slot = member.bbs_index | kLegacyDisabledMark;
    paths.Append(PathOfBbsDevice(member.bbs_index));
  }
}

EFI_STATUS StoreLegacyOrder(Bytes order, Bytes disabled_paths) {
  UINT32 attributes = 0;
  const auto before = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes);
  if (before && !SameBytes(*before, order)) SignalProtocolGuid(LEGACY_ORDER_CHANGED_GUID);
  EFI_STATUS status =
      WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, before ? attributes : kStoredRuntime, order);
  KeepFirstError(status, ReplaceVariable(kDisabledDevicesName, kBootManagerGuid, kStoredBootTime, disabled_paths));
  return status;
}

// The groups follow the boot order, which has just been saved.
EFI_STATUS SaveLegacyDevOrder() {
  const Buffer cached = GetCachedVariable(var::kLegacyOrder);
  const std::vector<UINT16> boot_order = gBootOptionList.ReadOrder();
  std::vector<BOOT_OPTION_ENTRY*> owners;
  std::vector<LEGACY_DEV_ORDER_GROUP> shown;
  for (const UINT16 number : boot_order) {
    BOOT_OPTION_ENTRY* option = FindBootOption(number);
    if (!option || !option->IsLegacy() || std::ranges::count(owners, option) != 0) continue;
    const auto group = ParseLegacyGroup(cached, option->legacy_group_offset);
    if (!group) return EFI_SUCCESS;
    owners.push_back(option);
    shown.push_back(*group);
  }
  if (shown.empty()) return EFI_SUCCESS;

  std::vector<LEGACY_DEV_ORDER_GROUP> stored = shown;
  ByteWriter disabled_paths;
  for (size_t i = 0, offset = 0; i < owners.size(); offset += shown[i++].Size()) {
    MarkDisabledMembers(*owners[i], stored[i], disabled_paths);
    owners[i]->legacy_group_offset = offset;
  }
  // The value keeps its size, as the questions' offsets were made for it.
  const auto value_of = [&cached](std::span<const LEGACY_DEV_ORDER_GROUP> groups) {
    Buffer value = SerializeLegacyOrder(groups);
    value.resize(std::max(value.size(), cached.size()));
    return value;
  };
  gVariableCache.Assign(var::kLegacyOrder, value_of(shown));
  return StoreLegacyOrder(value_of(stored), disabled_paths.Finish());
}

}  // namespace

EFI_STATUS SaveOrderVariable(VariableIndex index) {
  LoadOptionList& list = index == var::kDriverOrder ? gDriverOptionList : gBootOptionList;
  // An order made from a list that lacks options would drop them from storage.
  if (!list.complete) return EFI_SUCCESS;
  return index == var::kLegacyOrder ? SaveLegacyDevOrder() : SaveOptionOrder(list);
}

void LoadDefaultLegacyOrder(Bytes default_order) {
  if (auto* entry = gVariableCache.Entry(var::kLegacyOrder)) AlignLegacyOrderToBootOrder(*entry, default_order);
}

void UndoOptionDeletions() {
  if (!gBootOptionList.deleted.empty() || !gDriverOptionList.deleted.empty()) BuildBootOptionLists();
}

void RestoreCurrentBbsGroup() {
  const BOOT_OPTION_ENTRY* option = gCurrentBbsGroup ? FindBootOption(*gCurrentBbsGroup) : nullptr;
  if (!option) return gCurrentBbsGroup.reset();
  SetVariableValue(var::kLegacyMemberCount, 0, BytesOf(static_cast<UINT16>(option->legacy_members.size())));
}

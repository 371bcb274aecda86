#include "boot/options/legacy_groups.h"

#include "boot/options/legacy_devices.h"
#include "boot/options/order_upkeep.h"
#include "engine/events.h"
#include "engine/variables/orders.h"
#include "platform/device_path.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"

namespace {

using Group = LEGACY_DEV_ORDER_GROUP;

Bytes PathOfEntry(const BbsInfo& bbs, UINT16 entry) {
  return PathOfHandle(bbs.devices[BbsIndexOf(entry)].DeviceHandle);
}

// Where several groups have one type, a second path in the option names the first device of its own. A group
// whose type equals that of the device's first node matches whatever the path: so does every group of hard disks.
bool MatchBbsOptionToGroup(const BOOT_OPTION_ENTRY& option, const Group& group, const BbsInfo& bbs) {
  if (group.entries.empty() || LegacyDeviceTypeOf(option.file_path) != group.type) return false;
  const Bytes wanted = Bytes(option.file_path).subspan(*PathSize(option.file_path));
  const Bytes device = PathOfEntry(bbs, group.entries.front());
  return wanted.empty() || device.empty() || SamePath(wanted, device) || device.front() == group.type;
}

// A device without a path cannot be told from its successor, and stays disabled.
bool IsDeviceInDisabledDevs(Bytes device) {
  if (device.empty()) return true;
  const Buffer stored = ReadVariable(kDisabledDevicesName, kBootManagerGuid).value_or(Buffer());
  for (Bytes rest = stored; const auto size = PathSize(rest); rest = rest.subspan(*size)) {
    if (SamePath(rest, device)) return true;
  }
  return false;
}

// Another device may have taken the place of a disabled one in the BBS table.
void EnableNewDevices(Group& group, const BbsInfo& bbs) {
  for (UINT16& entry : group.entries) {
    if (!IsLegacyEntryDisabled(entry)) continue;
    if (group.type == BBS_TYPE_EMBEDDED_NETWORK || !IsDeviceInDisabledDevs(PathOfEntry(bbs, entry))) {
      entry = BbsIndexOf(entry);
    }
  }
  SwapToBack(group.entries, IsLegacyEntryDisabled);
}

void AdoptGroup(BOOT_OPTION_ENTRY& option, const Group& group, size_t offset, const BbsInfo& bbs) {
  option.legacy_group_offset = offset;
  option.legacy_members.clear();
  for (const UINT16 entry : group.entries) {
    option.legacy_members.push_back({BbsIndexOf(entry), GetLegacyDeviceName(bbs, BbsIndexOf(entry))});
  }
}

// Hands the groups out to the options of `order` and returns those that were taken. Options that get none leave it.
std::vector<Group> DistributeGroups(std::vector<Group> unclaimed, std::vector<UINT16>& order, const BbsInfo& bbs) {
  for (Group& group : unclaimed) {
    std::erase_if(group.entries, [&](UINT16 entry) { return BbsIndexOf(entry) >= bbs.devices.size(); });
  }
  std::vector<Group> claimed;
  size_t offset = 0;
  for (const UINT16 number : std::exchange(order, {})) {
    auto* option = FindBootOption(number);
    if (!option) continue;
    if (option->IsLegacy()) {
      const auto match = std::ranges::find_if(
          unclaimed, [&](const Group& group) { return MatchBbsOptionToGroup(*option, group, bbs); });
      if (match == unclaimed.end()) continue;
      Group& group = claimed.emplace_back(std::move(*match));
      unclaimed.erase(match);
      EnableNewDevices(group, bbs);
      AdoptGroup(*option, group, offset, bbs);
      offset += group.Size();
    }
    order.push_back(number);
  }
  return claimed;
}

void PublishGroupCount(UINT16 count) {
  WriteVariable(kLegacyGroupCountName, kLegacyDevOrderGuid, kVolatileBootTime, BytesOf(count));
  WriteVariable(kLegacyGroupName, kLegacyDevOrderGuid, kVolatileBootTime, BytesOf(UINT16{0}));
}

bool HoldsFirstMember(const Group& group, const BOOT_OPTION_ENTRY& option) {
  return LegacyDeviceTypeOf(option.file_path) == group.type && !option.legacy_members.empty() &&
         std::ranges::find(group.entries, option.legacy_members.front().bbs_index, BbsIndexOf) != group.entries.end();
}

}  // namespace

void RebuildLegacyGroups() {
  const auto bbs = GetBbsInfo();
  UINT32 attributes = 0;
  const auto stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes);
  auto order = gBootOptionList.ReadOrder();
  if (!bbs || !stored || order.empty()) return PublishGroupCount(0);
  LegacyOrder parsed = ParseLegacyOrder(*stored);
  if (!parsed.well_formed) return;

  const auto groups = DistributeGroups(std::move(parsed.groups), order, *bbs);
  WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, attributes, SerializeLegacyOrder(groups));
  gBootOptionList.WriteOrder(order);
  PublishGroupCount(groups.size());
}

std::optional<LEGACY_DEV_ORDER_GROUP> GetCachedLegacyGroup(const BOOT_OPTION_ENTRY& option) {
  return ParseLegacyGroup(GetVariableCachedOrRead(var::kLegacyOrder), option.legacy_group_offset);
}

void AlignLegacyOrderToBootOrder(VARIABLE_CACHE_ENTRY& target, Bytes source) {
  const LegacyOrder parsed = ParseLegacyOrder(source);
  if (!parsed.well_formed) return;

  std::vector<Group> unclaimed = parsed.groups;
  ByteWriter out;
  for (const UINT16 number : gBootOptionList.ReadOrder()) {
    auto* option = FindBootOption(number);
    if (!option) continue;
    const auto match =
        std::ranges::find_if(unclaimed, [&](const Group& group) { return HoldsFirstMember(group, *option); });
    if (match == unclaimed.end()) continue;
    option->legacy_group_offset = out.Size();
    out.Append(source.subspan(match->offset, match->Size()));
    unclaimed.erase(match);
  }
  Buffer aligned = out.Finish();
  aligned.resize(source.size());
  target.Assign(aligned);

  const auto stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
  if (stored && *stored != aligned) SignalProtocolGuid(LEGACY_ORDER_CHANGED_GUID);
}

std::optional<Buffer> ReorderBbsPriority(Bytes cached, UINT32 offset, UINT16 choice) {
  const auto* option = gCurrentBbsGroup ? FindBootOption(*gCurrentBbsGroup) : nullptr;
  auto group = option ? ParseLegacyGroup(cached, option->legacy_group_offset) : std::nullopt;
  if (!group) return std::nullopt;
  const size_t first_slot = group->offset + Group::kHeaderSize;
  if (offset < first_slot || offset >= group->offset + group->Size()) return std::nullopt;

  PlaceInOrder(group->entries, (offset - first_slot) / sizeof(UINT16), choice, gBootOptionList.disabled_number);
  Buffer reordered = ToBuffer(cached);
  CopyBytes(MutableBytes(reordered).subspan(first_slot), ElementBytes(group->entries));
  return reordered;
}

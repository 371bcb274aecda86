#include "boot/launch/bbs_priorities.h"

#include "boot/options/legacy_devices.h"
#include "engine/variables/legacy_order.h"
#include "platform/variables.h"

namespace {

// Takes back the priorities of an earlier attempt, then hands out 0, 1, 2 and so on.
class Ranking {
 public:
  explicit Ranking(std::span<BBS_TABLE> devices) : devices_(devices) {
    for (BBS_TABLE& device : devices_) {
      if (device.BootPriority < BBS_DO_NOT_BOOT_FROM) device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
    }
  }

  void Rank(size_t index) { devices_[index].BootPriority = next_++; }

  // Ranks the enabled devices of each legacy option, as far as `may_rank` lets it, and bars the disabled ones.
  void RankGroups(std::span<const UINT16> order, bool (*may_rank)(UINT16 priority)) {
    const Buffer stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid).value_or(Buffer());
    for (const UINT16 number : order) {
      const auto* option = FindBootOption(number);
      if (!option || option->legacy_members.empty()) continue;
      const auto group = ParseLegacyGroup(stored, option->legacy_group_offset);
      if (!group) continue;
      BarDisabledMembers(*option, *group);
      for (const UINT16 entry : group->entries) {
        if (!IsLegacyEntryDisabled(entry) && entry < devices_.size() && may_rank(devices_[entry].BootPriority)) {
          Rank(entry);
        }
      }
    }
  }

 private:
  void BarDisabledMembers(const BOOT_OPTION_ENTRY& option, const LEGACY_DEV_ORDER_GROUP& group) {
    for (const auto& member : option.legacy_members) {
      const bool enabled = std::ranges::find(group.entries, member.bbs_index) != group.entries.end();
      if (!enabled && member.bbs_index < devices_.size())
        devices_[member.bbs_index].BootPriority = BBS_DO_NOT_BOOT_FROM;
    }
  }

  std::span<BBS_TABLE> devices_;
  UINT16 next_ = 0;
};

}  // namespace

void ApplyBbsPrioritiesForBoot(std::span<const UINT16> order) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return;
  Ranking(bbs->devices).RankGroups(order, [](UINT16 priority) {
    return priority != 0 && priority != BBS_DO_NOT_BOOT_FROM;
  });
}

bool ApplyBbsPrioritiesForMember(const LEGACY_MEMBER_ENTRY& member) {
  const auto bbs = GetBbsInfo();
  if (!bbs || member.bbs_index >= bbs->devices.size()) return false;
  Ranking ranking(bbs->devices);
  ranking.Rank(member.bbs_index);
  ranking.RankGroups(gBootOptionList.ReadOrder(), [](UINT16 priority) { return priority == BBS_UNPRIORITIZED_ENTRY; });
  return true;
}

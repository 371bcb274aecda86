#include "boot/options/boot_items.h"

#include "boot/host.h"
#include "boot/launch/launcher.h"
#include "boot/options/legacy_groups.h"
#include "engine/post_status.h"
#include "engine/text/screen.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"
#include "platform/variables/last_boot.h"

namespace {

constexpr UINT16 kItemCountWhenUnknown = 2;

bool IsBootOptionDisabled(const BOOT_OPTION_ENTRY& option, JudgeBy judge) {
  if (judge == JudgeBy::StoredOption) return !option.IsActive();
  auto order = ReadArray<UINT16>(GetCachedVariable(var::kBootOrder));
  order.resize(std::min(order.size(), gBootOptionList.options.size()));
  return std::ranges::count(order, option.number) == 0;
}

bool IsBbsMemberDisabled(const BOOT_OPTION_ENTRY& option, size_t member, JudgeBy judge) {
  auto group = ParseLegacyGroup(GetCachedVariable(var::kLegacyOrder), option.legacy_group_offset);
  if (!group) return true;
  std::vector<UINT16>& entries = group->entries;
  entries.resize(option.legacy_members.size(), gBootOptionList.disabled_number);
  if (judge == JudgeBy::StoredOption) return entries[member] == gBootOptionList.disabled_number;
  return std::ranges::count(entries, option.legacy_members[member].bbs_index) == 0;
}

}  // namespace

EFI_STATUS BuildBootNowList() {
  SignalSetupEnter();
  WriteVariable(kBootItemCountName, kBootItemCountGuid, kVolatileBootTime, BytesOf(CountBootOverrideItems()));
  if (const EFI_STATUS status = BuildVariableCache(&gOptimalDefaults); EFI_ERROR(status)) return status;
  gScreenRows = kMaxScreenRows;
  gScreenColumns = kMaxScreenColumns;
  gBootNowItemCount = ReadVariableAs<UINT16>(kBootItemCountName, kBootItemCountGuid).value_or(kItemCountWhenUnknown);
  return EFI_SUCCESS;
}

std::optional<std::u16string> GetBootOrderItemName(size_t index) {
  const auto item = FindBootItem(index);
  if (!item || item->option->IsHidden()) return std::nullopt;
  return item->option->IsLegacy() ? item->option->legacy_members[item->member].name : item->option->description;
}

bool IsBootItemDisabled(size_t index, JudgeBy judge) {
  const auto item = FindBootItem(index);
  if (!item) return false;
  return IsBootOptionDisabled(*item->option, judge) ||
         (item->option->IsLegacy() && IsBbsMemberDisabled(*item->option, item->member, judge));
}

void BootFromPopupSelection() {
  if (gEnterSetup) return;
  BootOverrideItem(gBootNowSelection);
  for (size_t item = 0; item < gBootNowItemCount; ++item) {
    if (item != gBootNowSelection && !IsBootItemDisabled(item, JudgeBy::StoredOption)) BootOverrideItem(item);
  }
}

void MarkBbsPopupCalled() {
  WriteVariable(kBbsPopupCalledName, kLastBootGuid, kVolatileBootTime, BytesOf(kBbsPopupCalledValue));
  BootFromPopupSelection();
}

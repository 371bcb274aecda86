#include "boot/options/option_list.h"

#include "boot/options/disk_size.h"
#include "boot/options/hot_key_options.h"
#include "boot/options/legacy_devices.h"
#include "boot/options/legacy_groups.h"
#include "boot/options/order_upkeep.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "resources/string_ids.h"

namespace {

void ReadOption(LoadOptionList& list, UINT16 number, const std::u16string& name) {
  const auto stored = ReadVariable(name.c_str(), kGlobalVariableGuid);
  if (!stored) return;
  if (auto option = ParseLoadOption(*stored)) {
    list.options.push_back({std::move(*option), number, name});
  } else {
    Trace("boot options: %s is malformed\n", name);
  }
}

void ReadEveryOption(LoadOptionList& list, std::span<const std::u16string> variable_names) {
  for (const std::u16string& name : variable_names) {
    const auto number = ParseOptionNumber(ToUpper(name), ToUpper(list.prefix));
    if (!number || list.Find(*number)) continue;
    // Of names that differ only in case, the one that UEFI prescribes counts.
    const auto proper = std::ranges::find(variable_names, OptionVariableName(list.prefix, *number));
    if (proper == variable_names.end() || *proper == name) ReadOption(list, *number, name);
  }
}

void Clear(LoadOptionList& list) { list = {list.prefix, list.order_name, list.order_index}; }

void PickDisabledNumber(LoadOptionList& list) {
  while (list.disabled_number > 0 && list.Find(list.disabled_number)) --list.disabled_number;
}

void AppendDiskSize(BOOT_OPTION_ENTRY& option) {
  if (const auto size = GetDevicePathSizeText(option.file_path)) {
    option.description = WithoutTrailingBlanks(option.description) + *size;
  }
}

OptionSummary Summarize(const LoadOptionList& list) {
  OptionSummary summary{.options = {}, .disabled_number = list.disabled_number};
  for (const auto& option : list.options) summary.options.push_back({option.number, option.attributes});
  return summary;
}

}  // namespace

bool BOOT_OPTION_ENTRY::IsLegacy() const { return LegacyDeviceTypeOf(file_path).has_value(); }

BOOT_OPTION_ENTRY* LoadOptionList::Find(UINT16 number) {
  const auto found = std::ranges::find(options, number, &BOOT_OPTION_ENTRY::number);
  return found != options.end() ? &*found : nullptr;
}

void LoadOptionList::MoveHiddenOptionsBack(std::span<UINT16> order) {
  SwapToBack(order, [this](UINT16 number) {
    const auto* option = Find(number);
    return option && option->IsHidden();
  });
}

std::vector<UINT16> LoadOptionList::ReadOrder() const {
  return ReadArray<UINT16>(ReadVariable(order_name, kGlobalVariableGuid).value_or(Buffer()));
}

EFI_STATUS LoadOptionList::WriteOrder(std::span<const UINT16> order) const {
  return WriteVariable(order_name, kGlobalVariableGuid, kStoredRuntime, ElementBytes(order));
}

void BuildBootOptionLists() {
  Clear(gBootOptionList);
  Clear(gDriverOptionList);
  gBootHotKeyList.clear();

  const bool fast_boot = ReadVariableAs<BootFlow>(kBootFlowName, kBootFlowGuid) == BootFlow::FastBoot;
  if (fast_boot) {
    const auto first = ReadAt<UINT16>(GetVariableCachedOrRead(var::kBootOrder));
    if (first) ReadOption(gBootOptionList, *first, OptionVariableName(gBootOptionList.prefix, *first));
  } else {
    const auto names = ListVariables(kGlobalVariableGuid);
    ReadEveryOption(gBootOptionList, names);
    ReadEveryOption(gDriverOptionList, names);
    LoadBootHotKeys();
  }
  std::ranges::for_each(gBootOptionList.options, AppendDiskSize);
  PickDisabledNumber(gBootOptionList);
  PickDisabledNumber(gDriverOptionList);
  if (fast_boot) return;
  gBootOptionList.complete = gDriverOptionList.complete = true;
  SyncBootOrder();
  SyncDriverOrder();
}

OptionSummary SummarizeBootOptions() { return Summarize(gBootOptionList); }
OptionSummary SummarizeDriverOptions() { return Summarize(gDriverOptionList); }

std::u16string GetBootOptionName(const BOOT_OPTION_ENTRY& option) {
  if (!option.IsLegacy()) return option.description;
  const auto group = GetCachedLegacyGroup(option);
  if (!group) return {};
  if (group->entries.empty() || option.legacy_members.empty()) return option.description;
  if (IsLegacyEntryDisabled(group->entries.front())) return EngineText(str::kDisabledInBbsOrder);
  const auto first = std::ranges::find(option.legacy_members, group->entries.front(), &LEGACY_MEMBER_ENTRY::bbs_index);
  return first != option.legacy_members.end() ? first->name : option.description;
}

UINT16 CountBootOverrideItems() {
  UINT16 count = 0;
  for (const auto& option : gBootOptionList.options) count += option.ItemCount();
  return count;
}

std::optional<BootItem> FindBootItem(size_t index) {
  for (auto& option : gBootOptionList.options) {
    if (index < option.ItemCount()) return BootItem{&option, index};
    index -= option.ItemCount();
  }
  return std::nullopt;
}

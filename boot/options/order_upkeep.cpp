#include "boot/options/order_upkeep.h"

#include "boot/options/legacy_groups.h"
#include "boot/options/option_list.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"

namespace {

void NormalizeStoredOrder(LoadOptionList& list) {
  std::vector<UINT16> order;
  const auto add = [&order](UINT16 number) {
    if (std::ranges::find(order, number) == order.end()) order.push_back(number);
  };
  for (const UINT16 number : list.ReadOrder()) {
    if (const auto* option = list.Find(number); option && option->IsActive()) add(number);
  }
  for (const auto& option : list.options) {
    if (option.IsActive()) add(option.number);
  }
  for (const auto& option : list.options) add(option.number);
  list.MoveHiddenOptionsBack(order);
  list.WriteOrder(order);
}

void PublishCount(const CHAR16* name, const EFI_GUID& guid, UINT16 count) {
  WriteVariable(name, guid, kVolatileBootTime, BytesOf(count));
}

}  // namespace

void SyncBootOrder() {
  NormalizeStoredOrder(gBootOptionList);
  RebuildLegacyGroups();
  RefreshCacheEntry(var::kBootOrder);
  RefreshCacheEntry(var::kLegacyOrder);
  PublishCount(kBootOptionCountName, kBootManagerGuid, gBootOptionList.options.size());
  PublishCount(kBootItemCountName, kBootItemCountGuid, CountBootOverrideItems());
}

void SyncDriverOrder() {
  NormalizeStoredOrder(gDriverOptionList);
  PublishCount(kDriverOptionCountName, kDriverManagerGuid, gDriverOptionList.options.size());
  RefreshCacheEntry(var::kDriverOrder);
}

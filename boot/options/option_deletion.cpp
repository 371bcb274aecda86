#include "boot/options/option_deletion.h"

#include "engine/text/hii_strings.h"
#include "engine/variables/cache.h"
#include "platform/protocols/post_services.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "resources/string_ids.h"

namespace {

// Takes the option out of the list and of the cached order; false when nothing was changed.
bool Remove(LoadOptionList& list, UINT16 number) {
  auto order = ReadArray<UINT16>(gVariableCache.Value(list.order_index));
  if (order.empty() || !list.Find(number)) return false;
  list.deleted.push_back(list.Find(number)->variable_name);
  std::erase_if(list.options, [number](const auto& option) { return option.number == number; });

  // The slot of a disabled option does not hold its number.
  auto slot = std::ranges::find(order, number);
  if (slot == order.end()) slot = std::ranges::find(order, list.disabled_number);
  if (slot != order.end()) order.erase(slot);
  order.resize(std::min(order.size(), list.options.size()));
  list.MoveHiddenOptionsBack(order);
  gVariableCache.Assign(list.order_index, ElementBytes(order));
  return true;
}

EFI_STATUS SetCount(VariableIndex index, UINT16 count) { return SetVariableValue(index, 0, BytesOf(count)); }

void ReportSuccess(const POST_SERVICES_PROTOCOL& post, EFI_STRING_ID message) {
  UINT8 answer = 0;
  post.ShowPostMessageBox(EngineText(str::kSuccessTitle).c_str(), EngineText(message).c_str(), kMessageBoxOk, &answer);
}

}  // namespace

void DeleteBootOption(UINT16 number) {
  const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  const auto* option = FindBootOption(number);
  if (!post || !option || option->IsLegacy() || !Remove(gBootOptionList, number)) return;
  SetCount(var::kBootOptionCount, gBootOptionList.options.size());
  if (!EFI_ERROR(SetCount(var::kBootItemCount, CountBootOverrideItems())))
    ReportSuccess(*post, str::kBootOptionDeleted);
}

void DeleteDriverOption(UINT16 number) {
  const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!post || !Remove(gDriverOptionList, number)) return;
  if (!EFI_ERROR(SetCount(var::kDriverOptionCount, gDriverOptionList.options.size()))) {
    ReportSuccess(*post, str::kDriverOptionDeleted);
  }
}

void RemoveDeletedOptionVariables(LoadOptionList& list) {
  for (const std::u16string& name : std::exchange(list.deleted, {})) {
    const bool reused = std::ranges::find(list.options, name, &BOOT_OPTION_ENTRY::variable_name) != list.options.end();
    if (!reused) DeleteVariable(name.c_str(), kGlobalVariableGuid);
  }
}

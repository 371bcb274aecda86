#include "engine/variables/storage.h"

#include "engine/values/config_routing.h"
#include "platform/variables.h"

namespace {

UINT32 SettleAttributes(VARIABLE_INFO& info) {
  if (info.attributes == 0) info.attributes = kStoredRuntime;
  return info.attributes;
}

}  // namespace

Buffer ReadFromStorage(VariableIndex index) {
  VARIABLE_INFO* info = GetVariableInfo(index);
  if (!info) return {};
  if (!IsPlainEfiVariable(index, *info)) return ExtractVariableConfig(*info, 0, info->size).value_or(Buffer());
  SettleAttributes(*info);
  return ReadVariable(info->name, info->guid).value_or(Buffer());
}

EFI_STATUS WriteToStorage(VariableIndex index, Bytes value) {
  VARIABLE_INFO* info = GetVariableInfo(index);
  // Writing no bytes would delete the variable.
  if (!info || value.empty()) return EFI_INVALID_PARAMETER;
  if (info->flags & VARIABLE_FLAG_READ_ONLY) return EFI_SUCCESS;
  if (!IsPlainEfiVariable(index, *info)) return RouteVariableConfig(*info, value);
  return WriteVariable(info->name, info->guid, SettleAttributes(*info), value);
}

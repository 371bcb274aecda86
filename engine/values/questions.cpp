#include "engine/values/questions.h"

#include "engine/forms/ifr_access.h"
#include "engine/forms/opcodes.h"
#include "engine/values/callbacks.h"
#include "engine/values/config_routing.h"
#include "engine/variables/cache.h"
#include "engine/variables/storage.h"

namespace {

constexpr EFI_GUID kCheckboxTagGuid = Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6");

template <typename Opcode>
Opcode OpcodeOf(const CONTROL_INFO& control) {
  return ByteReader(control.Opcode()).Read<Opcode>();
}

bool IsKeptInClock(const CONTROL_INFO& control) {
  if (control.type == CONTROL_TYPE_DATE) return OpcodeOf<EFI_IFR_DATE>(control).Flags & EFI_QF_DATE_STORAGE;
  return control.type == CONTROL_TYPE_TIME && (OpcodeOf<EFI_IFR_TIME>(control).Flags & QF_TIME_STORAGE);
}

std::optional<Buffer> ReadStoredValue(const ValuePlace& place) {
  const VARIABLE_INFO* info = GetVariableInfo(place.variable);
  if (!info) return std::nullopt;
  if (!IsPlainEfiVariable(place.variable, *info)) {
    if (!Fits(place.offset, place.width, info->size)) return std::nullopt;
    return ExtractVariableConfig(*info, place.offset, place.width);
  }
  const Buffer stored = ReadVariableByIndex(place.variable);
  if (stored.empty()) return Buffer(place.width);
  if (!place.FitsIn(stored)) return std::nullopt;
  return ToBuffer(Bytes(stored).subspan(place.offset, place.width));
}

}  // namespace

size_t GetQuestionWidth(const CONTROL_INFO& control) { return GetIfrQuestionWidth(control.Opcode()); }

std::optional<ValuePlace> GetValuePlace(const CONTROL_INFO& control) {
  const ValuePlace place = {control.variable, GetIfrVarOffset(control), GetQuestionWidth(control)};
  if (place.width == 0 || place.offset == kNoVarOffset) return std::nullopt;
  return place;
}

UINT16 GetControlValueWidth(const CONTROL_INFO& control) {
  switch (control.type) {
    case CONTROL_TYPE_TEXT: return sizeof(EFI_STRING_ID);
    case CONTROL_TYPE_DATE: return sizeof(EFI_HII_DATE);
    case CONTROL_TYPE_TIME: return sizeof(EFI_HII_TIME);
    case CONTROL_TYPE_ONE_OF:
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_NUMERIC:
    case CONTROL_TYPE_PASSWORD:
    case CONTROL_TYPE_STRING: return GetIfrStorageWidth(control.Opcode());
    case CONTROL_TYPE_ORDERED_LIST: return OpcodeOf<EFI_IFR_ORDERED_LIST>(control).MaxContainers;
    default: return 0;
  }
}

Buffer GetCachedValue(const ValuePlace& place) {
  Buffer value(place.width);
  GetVariableValue(place.variable, place.offset, value);
  return value;
}

bool NeedsPasswordEncoding(const CONTROL_INFO& control) {
  return control.variable == var::kEngineSettings || control.variable == var::kHddSecurity;
}

EFI_STATUS ReloadControlValue(const CONTROL_INFO& original) {
  const CONTROL_INFO control = original;  // The driver may remove its forms while it is asked.
  if (control.type == CONTROL_TYPE_TEXT) return EFI_INVALID_PARAMETER;
  const auto place = GetValuePlace(control);
  if (!place || GetControlValueWidth(control) == 0 || IsKeptInClock(control)) return EFI_SUCCESS;
  const auto stored = ReadStoredValue(*place);
  if (!stored) return EFI_SUCCESS;

  if (*stored != GetCachedValue(*place)) return gVariableCache.Write(place->variable, place->offset, *stored);
  if (!(control.flags & CONTROL_FLAG_CALLBACK)) return EFI_SUCCESS;
  return CallControlCallback(control, control.question_id, CALLBACK_ACTION_RETRIEVE);
}

CONTROL_TYPE GetCheckboxControlType(const CONTROL_INFO& control) {
  for (const IfrOpcode& opcode : OpcodesInScope(control.Opcode())) {
    const auto guid = ReadAt<EFI_GUID>(opcode.bytes, offsetof(EFI_IFR_GUID, Guid));
    if (opcode.kind == IfrOp::Guid && guid == kCheckboxTagGuid) return CONTROL_TYPE_TAGGED_CHECKBOX;
  }
  return CONTROL_TYPE_CHECKBOX;
}

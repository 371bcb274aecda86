#include "engine/values/save.h"

#include "engine/events.h"
#include "engine/expressions/conditions.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/values/callbacks.h"
#include "engine/values/driver_calls.h"
#include "engine/values/questions.h"
#include "engine/variables/defaults.h"
#include "engine/variables/storage.h"
#include "platform/debug.h"
#include "platform/protocols/setup_events.h"
#include "platform/variables/engine_settings.h"

namespace {

constexpr IndexRange kNeverDefaulted[] = {{var::kLanguage},
                                          {var::kUserDefaults},
                                          {var::kHddSecurity},
                                          {var::kDeleteBootOption, var::kAddBootOption},
                                          {var::kLegacyGroupCount},
                                          {var::kLegacyMemberCount},
                                          {var::kAddDriverOption, var::kDeleteDriverOption}};

// Many drivers refuse every write to a store that only shows things, and a removed driver takes its store along.
// Neither costs the user a setting.
bool LosesNothing(VariableIndex index, Bytes value) {
  const VARIABLE_INFO& info = *GetVariableInfo(index);
  EFI_HANDLE driver = nullptr;
  if (!IsPlainEfiVariable(index, info) && EFI_ERROR(FindOwningDriver(info.hii_handle, driver))) return true;
  const Buffer stored = ReadFromStorage(index);
  return SameBytes(value, stored.empty() ? gOptimalDefaults.Value(index) : Bytes(stored));
}

EFI_STATUS SaveVariable(VariableIndex index) {
  if (IsAmong(index, kOrderVariables)) return SaveOrderVariable(index);
  const Buffer value = GetCachedVariable(index);
  if (value.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = WriteVariableByIndex(index, value);
  if (EFI_ERROR(status) && !LosesNothing(index, value)) {
    Trace("save: cannot write %s: %r\n", GetVariableInfo(index)->Name(), status);
    return status;
  }
  // Once saved, a language is no longer a change that a discard takes back.
  if (index == var::kLanguage) gStoredLanguageValue = value;
  return EFI_SUCCESS;
}

void NoteResetRequest() {
  if (const auto index = FindKeyedVariable()) SetVariableValue(*index, 0, BytesOf(UINT16{1}));
}

void CopyDefault(const VariableCache& defaults, const CONTROL_INFO& control) {
  const auto place = GetValuePlace(control);
  if (!place || IsAmong(place->variable, kNeverDefaulted)) return;
  if (control.flags & CONTROL_FLAG_DEFAULT_EXPRESSION) return;
  if (control.type == CONTROL_TYPE_ORDERED_LIST && control.DefaultWidth() == 0) return;
  if (place->variable == var::kEngineSettings && place->offset < kPasswordFieldsSize) return;

  const Bytes source = defaults.Value(place->variable);
  VARIABLE_CACHE_ENTRY* entry = gVariableCache.Entry(place->variable);
  if (!entry || !place->FitsIn(source)) return;
  if (place->variable == var::kLegacyOrder) return LoadDefaultLegacyOrder(source);
  if (IsAmong(place->variable, kOrderVariables)) return entry->Assign(source);
  // A store is written whole, so an entry that ends early takes all of its missing end from the defaults.
  const size_t size = entry->Value().size();
  if (!place->FitsIn(entry->Value())) entry->Write(size, source.subspan(size));
  entry->Write(place->offset, source.subspan(place->offset, place->width));
}

bool DriverLoadsDefault(const CONTROL_INFO& control) {
  if (!(control.flags & CONTROL_FLAG_CALLBACK)) return false;
  SaveControlOldValue(nullptr);
  return CallControlCallback(control, control.question_id, CALLBACK_ACTION_DEFAULT_STANDARD) != EFI_UNSUPPORTED;
}

}  // namespace

EFI_STATUS SaveAllValues() {
  if (CheckNoSubmitIf()) return EFI_ABORTED;
  SignalProtocolGuid(SAVE_EVENT_GUID);
  if (gResetRequired) NoteResetRequest();

  EFI_STATUS first_error = EFI_SUCCESS;
  for (VariableIndex index = 0; index < VariableCount(); ++index) KeepFirstError(first_error, SaveVariable(index));

  ChangesSavedHook();
  SignalProtocolGuid(SAVED_EVENT_GUID);
  if (EFI_ERROR(first_error)) gValuesChanged = true;
  return first_error;
}

void DiscardChanges() {
  UndoOptionDeletions();
  BuildVariableCache();
  if (!gStoredLanguageValue.empty()) WriteVariableByIndex(var::kLanguage, gStoredLanguageValue);
  PreviousValuesLoadedHook();
  RestoreCurrentBbsGroup();
  gResetRequired = gResetRequired && gValuesSaved;
  BroadcastControlCallback(CALLBACK_ACTION_RETRIEVE);
  SignalProtocolGuid(DISCARD_EVENT_GUID);
}

void LoadDefaultValues(const VariableCache& defaults) {
  {
    const ScopedValue in_callback(gCallbackActive, true);
    ForEachLiveControl([&defaults](const CONTROL_INFO& control) {
      if (!control.Opcode().empty() && !DriverLoadsDefault(control)) CopyDefault(defaults, control);
    });
    SignalProtocolGuid(DEFAULTS_EVENT_GUID);
  }
  RestoreCurrentBbsGroup();
  gResetRequired = true;
  DefaultsLoadedHook();
}

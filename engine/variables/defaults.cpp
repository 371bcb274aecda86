#include "engine/variables/defaults.h"

#include "engine/forms/ifr_access.h"
#include "engine/forms/merge.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/values/callbacks.h"
#include "engine/values/questions.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/nvar_store.h"
#include "engine/variables/orders.h"
#include "platform/variables.h"
#include "platform/variables/default_stores.h"
#include "platform/variables/engine_settings.h"

Buffer gStoredLanguageValue;

namespace {

void SetBothDefaults(VariableIndex index, Bytes value) {
  gOptimalDefaults.Assign(index, value);
  gManufacturingDefaults.Assign(index, value);
}

// Their questions show a position or a slot, which is not what the variable holds.
constexpr IndexRange kNotDefaultedByQuestions[] = {{var::kLanguage}, {var::kBootOrder}, {var::kLegacyOrder}};

// `value` is one of the control's two defaults.
void WriteQuestionDefault(VariableCache& cache, const CONTROL_INFO& control, Bytes value) {
  // The default of a text is a string id, not the text.
  if (control.type == CONTROL_TYPE_STRING || control.type == CONTROL_TYPE_PASSWORD) return;
  if (IsAmong(control.variable, kNotDefaultedByQuestions)) return;
  const size_t width = std::min<size_t>(GetQuestionWidth(control), value.size());
  const UINT16 offset = GetIfrVarOffset(control);
  if (width != 0 && offset != kNoVarOffset) cache.Write(control.variable, offset, value.first(width));
}

void LoadQuestionDefaults(const PAGE_INFO& page) {
  for (const ControlPtr& control : page.controls) {
    WriteQuestionDefault(gManufacturingDefaults, *control, control->manufacturing_default);
    WriteQuestionDefault(gOptimalDefaults, *control, control->standard_default);
  }
}

void LoadDefaultFromStore(VariableIndex index, Bytes store, VariableCache& cache) {
  const VARIABLE_INFO& info = *GetVariableInfo(index);
  const Bytes found = NvarGetVariable(store, info.Name(), info.guid).value_or(Bytes());
  const bool has_passwords = index == var::kEngineSettings && cache.Value(index).size() >= kPasswordFieldsSize;
  const size_t kept = has_passwords ? kPasswordFieldsSize : 0;
  if (found.size() > kept) cache.Write(index, kept, found.subspan(kept));
}

void LoadDefaultStore(const CHAR16* name, VariableCache& cache) {
  const auto store = ReadVariable(name, kDefaultStoresGuid);
  if (!store) return;
  for (VariableIndex index = 0; index < VariableCount(); ++index) LoadDefaultFromStore(index, *store, cache);
}

void LoadDefaultStores() {
  gOptimalDefaults.Create();
  gManufacturingDefaults.Create();
  for (VariableIndex index = 0; index < VariableCount(); ++index) SetBothDefaults(index, ReadVariableByIndex(index));
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (page.IsLive()) LoadQuestionDefaults(page);
  }
  LoadDefaultStore(kStandardDefaultsName, gOptimalDefaults);
  LoadDefaultStore(kManufacturingDefaultsName, gManufacturingDefaults);
}

Buffer DefaultLegacyOrder() {
  const auto default_order = ReadVariable(kDefaultLegacyOrderName, kDefaultLegacyOrderGuid);
  if (!default_order) return {};
  const auto stored_order = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid);
  const auto bbs_devices = GetBbsDeviceHandles();
  return stored_order && bbs_devices ? ArrangeDefaultLegacyOrder(*default_order, *stored_order, *bbs_devices)
                                     : Buffer();
}

void LoadDefaultOrders() {
  const auto set = [](VariableIndex index, const std::optional<Buffer>& order) {
    gOptimalDefaults.Assign(index, order.value_or(Buffer()));
    gManufacturingDefaults.Assign(index, {});
  };
  set(var::kBootOrder, ReadVariable(kDefaultBootOrderName, kDefaultBootOrderGuid));
  set(var::kDriverOrder, ReadVariable(kDefaultDriverOrderName, kDefaultDriverOrderGuid));
  set(var::kLegacyOrder, DefaultLegacyOrder());
}

EFI_STATUS RepairEngineSettings() {
  if (ReadVariableByIndex(var::kEngineSettings).size() >= sizeof(ENGINE_SETTINGS_VARIABLE)) return EFI_SUCCESS;
  Buffer settings = GetCachedVariable(var::kEngineSettings);
  settings.resize(sizeof(ENGINE_SETTINGS_VARIABLE));
  const EFI_STATUS status = WriteVariableByIndex(var::kEngineSettings, settings);
  if (!EFI_ERROR(status)) SetBothDefaults(var::kEngineSettings, ReadVariableByIndex(var::kEngineSettings));
  return status;
}

// Returns those that have no stored value.
std::vector<VariableIndex> LoadNewVariables(VariableIndex first) {
  std::vector<VariableIndex> unstored;
  for (VariableIndex index = first; index < VariableCount(); ++index) {
    const Buffer stored = ReadVariableByIndex(index);
    gVariableCache.Assign(index, stored);
    SetBothDefaults(index, stored);
    if (stored.empty()) unstored.push_back(index);
  }
  return unstored;
}

void ReopenRemovedPage() {
  const auto form = std::exchange(gReopenRemovedPage, std::nullopt);
  if (!form) return;
  const auto page = std::ranges::find_if(gSetupData.pages, [&form](const PAGE_INFO& page) {
    return page.IsLive() && page.hii_handle == form->hii_handle && page.form_id == form->form_id;
  });
  OpenSetupPage(page != gSetupData.pages.end() ? page->id : gForeignFormsetParentPage);
}

}  // namespace

EFI_STATUS BuildDefaultCaches() {
  if (VariableCount() == 0) return EFI_NOT_FOUND;
  LoadDefaultStores();
  gStoredLanguageValue = ReadVariableByIndex(var::kLanguage);
  LoadDefaultOrders();
  DefaultsCacheBuiltHook();
  return EFI_SUCCESS;
}

EFI_STATUS ReloadSetupData() {
  EFI_STATUS status = InitHiiSetupData();
  if (!EFI_ERROR(status)) BroadcastControlCallback(CALLBACK_ACTION_FORM_OPEN);
  if (!EFI_ERROR(status)) status = BuildDefaultCaches();
  if (!EFI_ERROR(status)) status = BuildVariableCache(&gOptimalDefaults);
  if (!EFI_ERROR(status)) BroadcastControlCallback(CALLBACK_ACTION_RETRIEVE);
  if (!EFI_ERROR(status)) status = RepairEngineSettings();
  return status;
}

void GrowVariableCaches(EFI_HII_HANDLE hii_handle, VariableIndex old_count) {
  const std::vector<VariableIndex> unstored = LoadNewVariables(old_count);
  for (size_t id = kTopPage + 1; PAGE_INFO* page = GetPageInfo(id); ++id) {
    if (!page->IsLive() || page->hii_handle != hii_handle) continue;
    if ((page->flags & PAGE_FLAG_FOREIGN) && page->parent_id == kTopPage) page->parent_id = gForeignFormsetParentPage;
    BuildSetupPageTree(*page);
    LoadQuestionDefaults(*page);
    for (const ControlPtr& control : page->controls) {
      if (std::ranges::binary_search(unstored, control->variable)) {
        WriteQuestionDefault(gVariableCache, *control, control->standard_default);
      }
    }
  }
  ReopenRemovedPage();
}

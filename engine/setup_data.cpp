#include "engine/setup_data.h"

#include "engine/setup_data_blob.h"
#include "platform/firmware_file.h"

SETUP_DATA gSetupData;
PageId gForeignFormsetParentPage = kTopPage;
std::optional<FormToReopen> gReopenRemovedPage;

namespace {

SETUP_DATA gBuildTimeSetupData;

template <typename Predicate>
std::optional<VariableIndex> FindVariableIf(Predicate matches) {
  const auto found = std::ranges::find_if(gSetupData.variables, matches);
  if (found == gSetupData.variables.end()) return std::nullopt;
  return found - gSetupData.variables.begin();
}

}  // namespace

EFI_STATUS LoadSetupData(EFI_HANDLE image) {
  const auto blob = ReadOwnFreeformSection(image, kSetupDataSectionGuid);
  return blob ? UseSetupData(*blob) : EFI_NOT_FOUND;
}

EFI_STATUS UseSetupData(Bytes blob) {
  auto data = ParseSetupData(blob);
  if (!data) return EFI_VOLUME_CORRUPTED;
  gBuildTimeSetupData = std::move(*data);
  gSetupData = gBuildTimeSetupData;
  RestoreBuildTimeTables();
  return EFI_SUCCESS;
}

void UnloadSetupData() {
  gSetupData = {};
  gBuildTimeSetupData = {};
}

const SETUP_DATA& BuildTimeSetupData() { return gBuildTimeSetupData; }

void RestoreBuildTimeTables() {
  gSetupData.variables = gBuildTimeSetupData.variables;
  gSetupData.formsets = gBuildTimeSetupData.formsets;
  gSetupData.pages = gBuildTimeSetupData.pages;
  for (PAGE_INFO& page : gSetupData.pages) {
    for (ControlPtr& control : page.controls) control = std::make_shared<CONTROL_INFO>(*control);
  }
}

PAGE_INFO* GetPageInfo(size_t id) { return id < gSetupData.pages.size() ? &gSetupData.pages[id] : nullptr; }

VARIABLE_INFO* GetVariableInfo(VariableIndex index) {
  return index < VariableCount() ? &gSetupData.variables[index] : nullptr;
}

std::optional<VariableIndex> FindVariable(std::u16string_view name, const EFI_GUID& guid) {
  return FindVariableIf([&](const VARIABLE_INFO& info) { return info.guid == guid && info.Name() == name; });
}

std::optional<VariableIndex> FindKeyedVariable() {
  return FindVariableIf([](const VARIABLE_INFO& info) { return info.key == kResetRequestKey; });
}

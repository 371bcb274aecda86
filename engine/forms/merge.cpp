#include "engine/forms/merge.h"

#include <map>
#include <set>

#include "engine/forms/formset_parser.h"
#include "engine/forms/links.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/top_page.h"
#include "engine/forms/var_stores.h"
#include "engine/text/hii_strings.h"
#include "engine/values/callbacks.h"
#include "engine/values/form_browser.h"
#include "engine/values/questions.h"
#include "engine/values/unrecoverable_error.h"
#include "engine/variables/cache.h"
#include "platform/hii_packages.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"
#include "resources/string_ids.h"

namespace {

UINT64 gDynamicPageCount = 0;

// What a control needs beyond its record, whether that came from the build or from the parser.
void ActivateControls(const PAGE_INFO& page) {
  for (const ControlPtr& control : page.controls) {
    if (control->type == CONTROL_TYPE_CHECKBOX) control->type = GetCheckboxControlType(*control);
    if (control->flags & CONTROL_FLAG_REFRESH_ID) CreateRefreshEvent(control);
  }
}

// Null for the top page, and for an empty one.
const FORMSET_RECORD* BuildTimeFormsetOf(const PAGE_INFO& page) {
  const auto& formsets = BuildTimeSetupData().formsets;
  const bool has_one = page.id != kTopPage && page.hii_handle && page.formset_index < formsets.size();
  return has_one ? &formsets[page.formset_index] : nullptr;
}

bool HasBuildTimePages(const EFI_GUID& formset) {
  return std::ranges::any_of(BuildTimeSetupData().pages, [&formset](const PAGE_INFO& page) {
    const FORMSET_RECORD* record = BuildTimeFormsetOf(page);
    return record && record->guid == formset;
  });
}

void HangForeignRoot(const FormsetOutline& outline, PAGE_INFO& root) {
  const EFI_GUID& guid = outline.record.guid;
  const bool reached_otherwise = guid == kHiiDriverHealthFormsetGuid || guid == kHiiUserCredentialFormsetGuid;
  root.title_id = outline.title_id;
  if (gSendFormHandles.empty()) {
    root.flags |= PAGE_FLAG_EXCLUDED;
    if (reached_otherwise) return;
    root.flags |= PAGE_FLAG_FOREIGN;
    root.parent_id = gForeignFormsetParentPage;
  } else if (gSendFormFormsetGuid ? guid != *gSendFormFormsetGuid : reached_otherwise) {
    root.flags |= PAGE_FLAG_EXCLUDED;
  }
}

std::u16string StringOrEmpty(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return GetHiiString(package, id).value_or(u"");
}

void ReportExcess(VariableIndex old_count, std::span<const PageId> pages) {
  for (size_t count = std::max<size_t>(old_count, kMaxVariables); count < VariableCount(); ++count) {
    ShowUnrecoverableError(EngineText(str::kTooManyVariables).c_str());
  }
  for (const PageId id : pages) {
    if (gSetupData.pages[id].controls.size() <= kMaxControlsOnPage) continue;
    ShowUnrecoverableError(EngineText(str::kTooManyControls).c_str());
  }
}

const HII_FORMSET_ENTRY* FindFormsetEntry(const PAGE_INFO& built) {
  const FORMSET_RECORD* record = BuildTimeFormsetOf(built);
  for (const HII_FORMSET_ENTRY& entry : gHiiFormsetTable) {
    const auto& forms = entry.outline.forms;
    if (!record || !SameFormset(*record, entry.outline.record)) continue;
    if (std::ranges::find(forms, built.form_id, &FormOutline::id) != forms.end()) return &entry;
  }
  return nullptr;
}

void BindBuildTimePage(const HII_FORMSET_ENTRY& entry, PAGE_INFO& page) {
  page.hii_handle = entry.hii_handle;
  for (const ControlPtr& control : page.controls) {
    control->hii_handle = entry.hii_handle;
    control->ifr = entry.package;
    VARIABLE_INFO* variable = GetVariableInfo(control->variable);
    if (variable && !variable->hii_handle) variable->hii_handle = entry.hii_handle;
  }
  ActivateControls(page);
}

// Conditions may also name a store by its id, although no question lies in it.
void BindBuildTimeStores(const HII_FORMSET_ENTRY& entry) {
  for (const IfrOpcode& opcode : OpcodesInScope(*entry.package, kFormsetOffset)) {
    const auto store = DescribeStore(opcode);
    if (!store) continue;
    for (VARIABLE_INFO& info : gSetupData.variables) {
      if (!info.hii_handle && info.guid == store->guid && info.key == store->key) info.hii_handle = entry.hii_handle;
    }
  }
}

// Returns the form sets that own build-time pages. Every other build-time page is left empty.
std::set<const HII_FORMSET_ENTRY*> MergeBuildTimePages() {
  std::map<const HII_FORMSET_ENTRY*, std::vector<PageId>> pages_of;
  for (const PAGE_INFO& built : BuildTimeSetupData().pages) {
    PAGE_INFO* page = GetPageInfo(built.id);
    if (!page) continue;
    page->hii_handle = nullptr;
    if (const HII_FORMSET_ENTRY* entry = FindFormsetEntry(built)) pages_of[entry].push_back(built.id);
  }
  BindTopPage(FindFormsetEntry);

  std::set<const HII_FORMSET_ENTRY*> merged;
  for (const auto& [entry, ids] : pages_of) {
    merged.insert(entry);
    const FORMSET_RECORD& built = gSetupData.formsets[gSetupData.pages[ids.front()].formset_index];
    if (built.package_length == entry->outline.record.package_length) {
      BindBuildTimeStores(*entry);
      for (const PageId id : ids) BindBuildTimePage(*entry, gSetupData.pages[id]);
    } else {
      // Its forms take their old slots again, so the links of the other build-time pages stay right.
      for (const PageId id : ids) gSetupData.pages[id].hii_handle = kRemovedPageHandle;
      MergeFormset(*entry);
      EmptyRemovedPages();
    }
    for (const PageId id : ids) AddTopEntryIfListed(gSetupData.pages[id]);
  }
  return merged;
}

// The stores of other drivers may lie at other indices than after the last merge. A value that is left behind would be
// saved into the wrong one.
void ForgetMovedValues(const std::deque<VARIABLE_INFO>& before) {
  for (VariableIndex index = BuildTimeSetupData().variables.size(); index < VariableCount(); ++index) {
    const VARIABLE_INFO& now = gSetupData.variables[index];
    const bool same = index < before.size() && before[index].hii_handle == now.hii_handle &&
                      before[index].guid == now.guid && before[index].Name() == now.Name();
    if (same) continue;
    for (VariableCache* cache : {&gVariableCache, &gOptimalDefaults, &gManufacturingDefaults}) cache->Assign(index, {});
  }
}

void ReleaseFormsets() {
  StopWatchingHiiPackages();
  CloseRefreshEvents();
  gHiiFormsetTable.clear();
}

}  // namespace

std::optional<HII_FORMSET_ENTRY> ExportFormPackage(EFI_HII_HANDLE hii_handle) {
  Buffer package = ToBuffer(FindPackage(ExportPackageList(*gHiiDatabase, hii_handle), EFI_HII_PACKAGE_FORMS));
  auto outline = OutlineFormset(package);
  if (!outline) return std::nullopt;
  return HII_FORMSET_ENTRY{hii_handle, std::make_shared<const Buffer>(std::move(package)), std::move(*outline)};
}

EFI_STATUS MergeFormset(const HII_FORMSET_ENTRY& entry) {
  const VariableIndex old_count = VariableCount();
  const auto [status, pages] = ParseFormset({entry.hii_handle, entry.package, StringOrEmpty}, gSetupData);
  if (pages.empty()) return status;

  const EFI_GUID& guid = entry.outline.record.guid;
  const bool foreign = !HasBuildTimePages(guid);
  if (foreign) HangForeignRoot(entry.outline, gSetupData.pages[pages.front()]);
  AddTopEntry(entry.hii_handle, pages.front());
  for (const PageId id : pages) ActivateControls(gSetupData.pages[id]);
  ReportExcess(old_count, pages);
  return foreign && gSendFormHandles.empty() && guid == kHiiDriverHealthFormsetGuid ? EFI_ABORTED : status;
}

void EmptyRemovedPages() {
  for (PAGE_INFO& page : gSetupData.pages) {
    if (!page.IsRemoved()) continue;
    page.hii_handle = nullptr;
    page.controls.clear();
  }
}

UINT64 DynamicPageCount() { return gDynamicPageCount; }

void SetDynamicPageCount(UINT64 count) {
  gDynamicPageCount = count;
  WriteVariable(kDynamicPageCountName, kDynamicPageCountGuid, kVolatileBootTime, BytesOf(count));
  RefreshCacheEntry(var::kDynamicPageCount);
}

EFI_STATUS InitHiiSetupData() {
  if (BuildTimeSetupData().pages.empty()) return EFI_NOT_FOUND;
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  const std::deque<VARIABLE_INFO> variables_before = gSetupData.variables;
  ReleaseFormsets();
  RestoreBuildTimeTables();
  if (const EFI_STATUS status = WatchHiiPackages(); EFI_ERROR(status)) return status;

  for (const EFI_HII_HANDLE handle : gSendFormHandles.empty() ? ListAllHiiHandles(*gHiiDatabase) : gSendFormHandles) {
    if (auto entry = ExportFormPackage(handle)) gHiiFormsetTable.push_back(std::move(*entry));
  }
  const auto merged = MergeBuildTimePages();
  for (const HII_FORMSET_ENTRY& entry : gHiiFormsetTable) {
    if (!merged.contains(&entry)) MergeFormset(entry);
  }
  ResolveRefDestinations();
  ForgetMovedValues(variables_before);
  SetDynamicPageCount(0);
  return EFI_SUCCESS;
}

void CloseForms() {
  ReleaseFormsets();
  BroadcastControlCallback(CALLBACK_ACTION_FORM_CLOSE);
}

#include "engine/forms/package_changes.h"

#include "engine/forms/links.h"
#include "engine/forms/merge.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/top_page.h"
#include "engine/host.h"
#include "engine/text/hii_strings.h"
#include "engine/values/driver_calls.h"
#include "engine/variables/defaults.h"
#include "platform/owners.h"

namespace {

// All notifications about one package list. What it holds is looked up when they are applied.
struct PackageChange {
  EFI_HII_HANDLE hii_handle;
  bool is_new = false;
};

std::vector<PackageChange> gHiiNotifyQueue;
std::vector<EFI_HANDLE> gRegistrations;

// Lists whose form set was merged and then removed. They may get another.
std::vector<EFI_HII_HANDLE> gVacatedHandles;

EFI_STATUS EFIAPI HiiPackageNotify(UINT8, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                                   EFI_HII_DATABASE_NOTIFY_TYPE type) {
  auto change = std::ranges::find(gHiiNotifyQueue, handle, &PackageChange::hii_handle);
  if (change == gHiiNotifyQueue.end()) change = gHiiNotifyQueue.insert(change, {handle});
  if (type == EFI_HII_DATABASE_NOTIFY_NEW_PACK) change->is_new = true;
  return EFI_SUCCESS;
}

std::vector<PackageChange> TakeChanges() {
  if (gHiiNotifyQueue.empty()) return {};
  const RaisedTpl no_notifications(TPL_NOTIFY);
  return std::exchange(gHiiNotifyQueue, {});
}

// Returns whether the tables held it.
bool RemoveDynamicFormset(EFI_HII_HANDLE handle) {
  const auto entry = std::ranges::find(gHiiFormsetTable, handle, &HII_FORMSET_ENTRY::hii_handle);
  if (entry == gHiiFormsetTable.end()) return false;
  gHiiFormsetTable.erase(entry);
  CloseRefreshEventsOf(handle);
  RemoveTopEntries(handle);
  for (PAGE_INFO& page : gSetupData.pages) {
    if (page.hii_handle != handle) continue;
    for (const ControlPtr& control : page.controls) control->hii_handle = nullptr;
    RetireSetupPage(page);
    if (page.id == gCurrentPageId) gReopenRemovedPage = FormToReopen{handle, page.form_id};
    page.hii_handle = kRemovedPageHandle;
  }
  return true;
}

// Returns whether it offers the user a page.
bool AddDynamicFormset(const HII_FORMSET_ENTRY& entry) {
  gHiiFormsetTable.push_back(entry);
  return MergeFormset(entry) == EFI_SUCCESS;
}

void ApplyChange(const PackageChange& change) {
  const EFI_HII_HANDLE handle = change.hii_handle;
  const VariableIndex old_count = VariableCount();
  const bool removed = RemoveDynamicFormset(handle);
  const bool vacated = std::erase(gVacatedHandles, handle) != 0;
  if (!removed && !vacated && !change.is_new) return;

  UINT64 count = DynamicPageCount();
  if (removed && count > 0) --count;
  const auto entry = ExportFormPackage(handle);
  if (!entry) gVacatedHandles.push_back(handle);
  if (entry && AddDynamicFormset(*entry)) ++count;
  EmptyRemovedPages();
  ResolveRefDestinations();
  if (entry) RebindMenuTree();
  GrowVariableCaches(handle, old_count);
  SetDynamicPageCount(count);
}

}  // namespace

EFI_STATUS WatchHiiPackages() {
  for (const auto type :
       {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr,
                                                                  HiiPackageNotify, type, &registration);
    if (EFI_ERROR(status)) {
      StopWatchingHiiPackages();
      return status;
    }
    gRegistrations.push_back(registration);
  }
  return EFI_SUCCESS;
}

void StopWatchingHiiPackages() {
  for (const EFI_HANDLE registration : std::exchange(gRegistrations, {})) {
    gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, registration);
  }
  DropHiiNotifications();
  gVacatedHandles.clear();
}

EFI_STATUS ApplyHiiChanges() {
  if (gSetupData.pages.empty()) return EFI_UNSUPPORTED;
  if (gHiiChangesHeld) return EFI_SUCCESS;
  // Reading a new store calls its driver. What that changes in turn waits for the next call, or this might never end.
  const ScopedValue hold(gHiiChangesHeld, true);
  for (const PackageChange& change : TakeChanges()) ApplyChange(change);
  return EFI_SUCCESS;
}

void DropHiiNotifications() { TakeChanges(); }

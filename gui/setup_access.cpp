#include "gui/setup_access.h"

#include "engine/events.h"
#include "engine/post_status.h"
#include "engine/setup_data_blob.h"
#include "engine/text/hii_strings.h"
#include "engine/values/save.h"
#include "gui/dialogs/edit_box_dialog.h"
#include "gui/settings_profiles.h"
#include "platform/owners.h"
#include "platform/text.h"
#include "toolkit/widgets/edit_box.h"

namespace {

constexpr UINT8 kNoAnswer = 255;

// The variable list as other drivers read it. It is made afresh for every caller, in the same place while the number
// of variables stays the same.
Buffer gVariableListCopy;

POST_SERVICES_PROTOCOL* gPostServicesFound = nullptr;

EFI_STATUS EFIAPI GetVariableTables(SETUP_VARIABLE_TABLES* tables) {
  if (!tables) return EFI_INVALID_PARAMETER;
  const Buffer list = SerializeVariableList(gSetupData.variables);
  gVariableListCopy.assign(list.begin(), list.end());
  tables->cache = gVariableCache.Entries().data();
  tables->list = gVariableListCopy.data();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteVariable(UINT32 index, const void* buffer, UINTN size) {
  if (!buffer && size) return EFI_INVALID_PARAMETER;
  return WriteVariableByIndex(index, BytesAt(buffer, size));
}

// The copy comes from the pool, because the caller frees it.
void* EFIAPI ReadVariable(UINT32 index, UINTN* size) {
  if (!size) return nullptr;
  const Buffer stored = ReadVariableByIndex(index);
  PoolPtr<void> copy = stored.empty() ? nullptr : CopyToPool<void>(stored);
  *size = copy ? stored.size() : 0;
  return copy.release();
}

// A string that is missing shows as an empty line rather than failing the box.
std::u16string PackageString(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return GetHiiStringBuffer(package, id).value_or(u"");
}

// While the graphical setup runs, the POST services show their boxes on its pages.
UINT8 EFIAPI ShowPackageMessageBox(const MESSAGE_DESCRIPTOR* descriptor, UINT8 type) {
  if (!gPostServicesFound) gPostServicesFound = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!descriptor || !gPostServicesFound) return kNoAnswer;
  const auto package = reinterpret_cast<EFI_HII_HANDLE>(descriptor->package);
  const std::u16string title = PackageString(package, descriptor->title);
  const std::u16string text = PackageString(package, descriptor->text);
  UINT8 answer = 0;
  const EFI_STATUS status = gPostServicesFound->ShowPostMessageBox(title.c_str(), text.c_str(), type, &answer);
  return EFI_ERROR(status) ? kNoAnswer : answer;
}

// The working copy itself, not a copy of it.
EFI_STATUS EFIAPI GetSetupVariableBuffer(const CHAR16* name, const EFI_GUID* guid, void** buffer, UINTN* size) {
  if (!name || !guid || !buffer || !size) return EFI_INVALID_PARAMETER;
  const auto index = FindVariable(BoundedText(name), *guid);
  VARIABLE_CACHE_ENTRY* entry = index ? gVariableCache.Entry(*index) : nullptr;
  if (!entry) return EFI_NOT_FOUND;
  *buffer = entry->Value().data();
  *size = entry->Value().size();
  return EFI_SUCCESS;
}

UINT64 EFIAPI GetEditStepKey() { return gEditStepKey; }

EFI_STATUS EFIAPI DoNothing() { return EFI_SUCCESS; }

EFI_STATUS EFIAPI RunEditBox(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, CHAR16* buffer,
                             UINTN maximum_length) {
  return RunEditBoxDialog(package, title, prompt, buffer, maximum_length);
}

EFI_STATUS EFIAPI LaunchProfiles(SETTINGS_PROFILE_CALLBACK callback) { return LaunchSettingsProfiles(callback); }

void EFIAPI LoadOptimalDefaults() { LoadDefaultValues(gOptimalDefaults); }

}  // namespace

SETUP_VARIABLE_ACCESS_PROTOCOL gSetupVariableAccess = {
    .GetVariableTables = GetVariableTables,
    .WriteVariableByIndex = WriteVariable,
    .ReadVariableByIndex = ReadVariable,
    .ShowPackageMessageBox = ShowPackageMessageBox,
    .GetSetupVariableBuffer = GetSetupVariableBuffer,
    .GetEditStepKey = GetEditStepKey,
    .Reserved6 = DoNothing,
    .RunEditBoxDialog = RunEditBox,
    .LaunchSettingsProfiles = LaunchProfiles,
    .LoadOptimalDefaults = LoadOptimalDefaults,
};

void InstallSetupVariableAccess() {
  // A later entry finds the protocol in place; that refusal is expected.
  if (gImageHandle && !HasProtocol(gImageHandle, SETUP_VARIABLE_ACCESS_PROTOCOL::kGuid)) {
    EFI_HANDLE image = gImageHandle;
    InstallProtocol(image, &gSetupVariableAccess);
  }
  SignalProtocolGuid(SETUP_VARIABLES_READY_GUID);
}

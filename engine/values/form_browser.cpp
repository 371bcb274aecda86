#include "engine/values/form_browser.h"

#include "engine/console.h"
#include "engine/forms/package_changes.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/values/config_routing.h"
#include "engine/values/config_strings.h"
#include "engine/values/driver_calls.h"
#include "engine/variables/cache.h"
#include "platform/hii_packages.h"
#include "platform/uefi/text_console.h"
#include "resources/string_ids.h"

namespace {

EFI_STATUS RefuseNestedSendForm() {
  if (const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>()) {
    UINT8 answer = 0;
    post->ShowPostMessageBox(EngineText(str::kSendFormRefusedTitle).c_str(), EngineText(str::kSendFormRefused).c_str(),
                             kMessageBoxOk, &answer);
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS RunSetupForCaller() {
  const ApplicationTpl may_wait;
  const ScopedValue enter_setup(gEnterSetup, gEnterSetup);
  UpdateVersionStrings();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  gPostHotKeyTimer.Close();
  return RunGraphicalSetup();
}

EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, const EFI_HII_HANDLE* handles, UINTN handle_count,
                           const EFI_GUID* formset, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                           EFI_BROWSER_ACTION_REQUEST*) {
  if (gInGraphicalSetup) return RefuseNestedSendForm();
  if (!handles || handle_count == 0) return EFI_INVALID_PARAMETER;
  EnsurePostInteraction();

  std::vector<EFI_HII_HANDLE> with_forms(handles, handles + handle_count);
  std::erase_if(with_forms, [](EFI_HII_HANDLE handle) {
    return FindPackage(ExportPackageList(*gHiiDatabase, handle), EFI_HII_PACKAGE_FORMS).empty();
  });
  if (with_forms.empty()) return EFI_NOT_FOUND;
  gSendFormFormsetGuid = formset ? std::optional(*formset) : std::nullopt;
  const ScopedValue shown(gSendFormHandles, std::move(with_forms));

  if (!gVariableCache.Exists()) BuildVariableCache();
  const EFI_STATUS status = RunSetupForCaller();
  DropHiiNotifications();
  return status;
}

// Several devices of one kind declare the same store, so the one of the form set being called comes first.
std::optional<VariableIndex> FindBufferStore(const EFI_GUID& guid, std::u16string_view name) {
  std::optional<VariableIndex> last;
  for (VariableIndex index = 0; index < VariableCount(); ++index) {
    const VARIABLE_INFO& info = *GetVariableInfo(index);
    if (info.guid != guid || info.Name() != name) continue;
    if (info.flags & (VARIABLE_FLAG_PLAIN | VARIABLE_FLAG_NAME_VALUE)) continue;
    if (info.hii_handle == gHiiContext.hii_handle) return index;
    last = index;
  }
  return last;
}

// Answers with the store as one block, without the header.
EFI_STATUS RetrieveStore(const std::u16string& header, size_t declared_size, Bytes value, UINTN& size, CHAR16* data) {
  const auto request = header + FormatOffsetWidth(0, declared_size);
  CHAR16* results = nullptr;
  const CHAR16* progress = nullptr;
  const EFI_STATUS status = gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request.c_str(), value.data(),
                                                             value.size(), &results, &progress);
  if (EFI_ERROR(status)) return status;
  const PoolPtr<CHAR16> response(results);

  const std::u16string_view text = BoundedText(results);
  const Buffer answer = ByteWriter().Utf16z(text.substr(std::min(header.size() + 1, text.size()))).Finish();
  if (std::exchange(size, answer.size()) < answer.size()) return EFI_BUFFER_TOO_SMALL;
  std::memcpy(data, answer.data(), answer.size());
  return EFI_SUCCESS;
}

EFI_STATUS SetStore(VariableIndex index, Bytes value, const CHAR16* blocks) {
  const auto changed = ApplyConfigRespValues(value, BoundedText(blocks));
  if (!changed) return EFI_INVALID_PARAMETER;
  if (!IsAmong(index, kOrderVariables)) return SetVariableValue(index, 0, *changed);
  // SetVariableValue would take a whole order for a choice for its first slot.
  gVariableCache.Assign(index, *changed);
  AnnounceValueChange(index);
  return EFI_SUCCESS;
}

// When they set, drivers commonly pass a size of 0 with their text.
EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, UINTN* size, CHAR16* data, BOOLEAN retrieve,
                                  const EFI_GUID* store_guid, const CHAR16* store_name) {
  if (!gCallbackActive && !gInBrowserCall) return EFI_UNSUPPORTED;
  if (!size || (*size != 0 && !data)) return EFI_INVALID_PARAMETER;
  if (store_guid && !store_name) return EFI_NOT_FOUND;

  const auto index = store_guid ? FindBufferStore(*store_guid, store_name) : gHiiContext.variable;
  if (!index) return EFI_NOT_FOUND;
  const VARIABLE_INFO* info = GetVariableInfo(*index);
  if (!info) return EFI_SUCCESS;
  if (info->flags & VARIABLE_FLAG_PLAIN) return EFI_INVALID_PARAMETER;

  const Buffer value = GetCachedVariable(*index);
  if (value.empty()) return EFI_NOT_FOUND;
  std::u16string header;
  if (const EFI_STATUS status = BuildConfigHdr(*info, header); EFI_ERROR(status)) return status;
  if (info->flags & VARIABLE_FLAG_NAME_VALUE) return EFI_UNSUPPORTED;
  return retrieve ? RetrieveStore(header, info->size, value, *size, data) : SetStore(*index, value, data);
}

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser = {SendForm, BrowserCallback};

void UninstallOtherFormBrowser() {
  const auto handles = HandlesWith(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
  if (!handles.empty()) UninstallProtocol(handles.front(), HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles.front()));
}

}  // namespace

void InstallFormBrowser(EFI_HANDLE handle) {
  UninstallOtherFormBrowser();
  InstallProtocol(handle, &gFormBrowser);
}

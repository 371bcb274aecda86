#include "board/setup_forms/setup_forms.h"

#include "board/settings_profiles/settings_profiles.h"
#include "board/setup_forms/board_store.h"
#include "board/setup_forms/deletable_options.h"
#include "board/setup_forms/driver_formsets.h"
#include "board/setup_forms/setup.forms.h"
#include "platform/device_path.h"
#include "platform/services.h"
#include "platform/variables/special_variable.h"

namespace board {
namespace {

EFI_HANDLE gDriver;
EFI_HII_HANDLE gHiiHandle;

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16* request, const CHAR16** progress,
                                CHAR16** results) {
  return ExtractBoardStore(gDriver, request, progress, results);
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16* configuration,
                              const CHAR16** progress) {
  return RouteBoardStore(configuration, progress);
}

EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           IfrType, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST* request) {
  if (action == EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;  // Anything else would refuse the change.
  if (action == EFI_BROWSER_ACTION_FORM_OPEN && question == forms::question::kOptionToDelete) {
    return PublishDeletableOptions(gHiiHandle);
  }
  if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  switch (question) {
    case kExpandingTemplateQuestion: return PublishDriverCounts();
    case forms::question::kStoreAssetTag:
      if (!request) return EFI_INVALID_PARAMETER;
      *request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
      return EFI_SUCCESS;
    case forms::question::kSettingsProfiles:
      // The page tells the user itself when it cannot open.
      OpenSettingsProfiles();
      return EFI_SUCCESS;
    // Leaving the form from a tab goes to the front page, once the user agrees to leave without saving.
    case forms::question::kGoToFrontPage:
      if (!request) return EFI_INVALID_PARAMETER;
      *request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_STATUS SetupFormsEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database || !LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>()) return EFI_NOT_FOUND;
  PublishAssetTag();

  static const DevicePath path = DevicePath().AppendNode(VENDOR_DEVICE_PATH{{}, forms::kFormsetGuid});
  auto* path_protocol = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Get());
  EFI_STATUS status = InstallProtocol(gDriver, path_protocol);
  if (EFI_ERROR(status)) return status;
  status = InstallProtocol(gDriver, &gConfigAccess);
  if (!EFI_ERROR(status)) {
    const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(forms::kPackageList);
    status = database->NewPackageList(database, list, gDriver, &gHiiHandle);
  }
  // A driver that fails is unloaded, and must leave no pointer into its image behind.
  if (EFI_ERROR(status)) {
    UninstallProtocol(gDriver, &gConfigAccess);
    UninstallProtocol(gDriver, path_protocol);
  }
  return status;
}

}  // namespace board

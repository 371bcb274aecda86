#include "driver/entry.h"

#include "boot/post_services.h"
#include "engine/cleanup.h"
#include "engine/console.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/text/screen.h"
#include "engine/values/form_browser.h"
#include "engine/variables/cache.h"
#include "platform/debug.h"
#include "resources/string_ids.h"
#include "toolkit/files/file.h"

namespace {

// The driver runs without its texts, so a failure here is no failure of the entry.
void RegisterStringPackage() {
  void* list = nullptr;
  if (EFI_ERROR(gBS->OpenProtocol(gImageHandle, &EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, &list, gImageHandle, nullptr,
                                  EFI_OPEN_PROTOCOL_GET_PROTOCOL))) {
    return;
  }
  gHiiDatabase->NewPackageList(gHiiDatabase, static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list), nullptr,
                               &gEngineHiiHandle);
}

// Everything that can fail. It comes before anything is published, so that no other driver can have seen the image.
EFI_STATUS PrepareEngine() {
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  RegisterStringPackage();
  InitScreenBuffer();
  if (const EFI_STATUS status = LoadSetupData(gImageHandle); EFI_ERROR(status)) return CleanupSetupEngine(status);
  gSetupData.screen.title_id = str::kSetupTitle;
  gSetupData.screen.subtitle_id = str::kVersionLine;
  if (const EFI_STATUS status = BuildVariableCache(); EFI_ERROR(status)) return status;
  return RegisterConsoleNotifications();
}

void AbandonEngine() {
  gVariableCache = {};
  UnloadSetupData();
  if (gEngineHiiHandle) gHiiDatabase->RemovePackageList(gHiiDatabase, std::exchange(gEngineHiiHandle, nullptr));
}

void InstallProtocols() {
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(InstallProtocol(handle, &gPostServices))) return;
  InstallFormBrowser(handle);
  InstallProtocol(handle, &gLogoStatus);
}

}  // namespace

EFI_STATUS SetupEngineEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  gImageHandle = image;
  SetFileLayerImage(image);
  if (const EFI_STATUS status = PrepareEngine(); EFI_ERROR(status)) {
    Trace("setup engine: not started: %r\n", status);
    AbandonEngine();
    return status;
  }
  EngineEntryHook();
  gPostStatus = PostStatus::DriverStarted;
  InstallProtocols();
  NoticePresentConsoles();
  return EFI_SUCCESS;
}

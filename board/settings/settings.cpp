#include "board/settings/settings.h"

#include "board/languages.h"
#include "board/settings/factory_settings.h"
#include "platform/debug.h"
#include "platform/firmware_file.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/default_stores.h"
#include "platform/variables/network_stack.h"

namespace board {
namespace {

constexpr char kFactoryLanguage[] = "en-US";

// A failure is not fatal: the machine boots without any one of these.
void CreateIfMissing(const CHAR16* name, const EFI_GUID& guid, UINT32 attributes, Bytes value) {
  if (ReadVariable(name, guid)) return;
  const EFI_STATUS status = WriteVariable(name, guid, attributes, value);
  if (EFI_ERROR(status)) Trace("settings: cannot create %s: %r\n", name, status);
}

// Volatile, so that the defaults are always those of the running firmware and cost no room in the flash.
void PublishDefaultStore(EFI_HANDLE image, const EFI_GUID& section, const CHAR16* name) {
  if (const auto store = ReadOwnFreeformSection(image, section)) {
    CreateIfMissing(name, kDefaultStoresGuid, kVolatileBootTime, *store);
  } else {
    Trace("settings: the firmware has no %s\n", name);
  }
}

}  // namespace

EFI_STATUS SettingsEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  // The variable service accepts only a language that is on the list, so the list comes first.
  CreateIfMissing(u"PlatformLangCodes", kGlobalVariableGuid, kVolatileRuntime, BytesOf(kLanguageCodes));
  CreateIfMissing(u"PlatformLang", kGlobalVariableGuid, kStoredRuntime, BytesOf(kFactoryLanguage));
  CreateIfMissing(kSetupVariableName, kSetupVariableGuid, kStoredRuntime, BytesOf(kStandardSettings.setup));
  CreateIfMissing(kEngineSettingsName, kEngineSettingsGuid, kStoredBootTime, BytesOf(kStandardSettings.engine));
  CreateIfMissing(kFanSettingsName, kFanSettingsGuid, kStoredRuntime, BytesOf(kStandardSettings.fans));
  CreateIfMissing(kOverclockSettingsName, kOverclockSettingsGuid, kStoredRuntime, BytesOf(kStandardSettings.overclock));
  CreateIfMissing(kFanConfigName, kFanConfigGuid, kStoredRuntime, BytesOf(kStandardSettings.fan_config));
  // Off, until the user enables it: the update changes the stored value, which it can only do once there is one.
  CreateIfMissing(kNetworkStackName, kNetworkStackGuid, kStoredRuntime, BytesOf(NETWORK_STACK_VARIABLE{}));
  PublishDefaultStore(image, kStandardDefaultsSectionGuid, kStandardDefaultsName);
  PublishDefaultStore(image, kManufacturingDefaultsSectionGuid, kManufacturingDefaultsName);
  return EFI_SUCCESS;
}

}  // namespace board

// The variables that the board lists in its setup data. The merge appends those that only forms declare.
#pragma once

#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/engine_settings.h"
#include "platform/variables/item_counts.h"
#include "platform/variables/legacy_dev_order.h"
#include "platform/variables/secure_boot_keys.h"
#include "platform/variables/setup.h"
#include "platform/variables/special_variable.h"
#include "platform/variables/variable_list.h"

namespace board {

// A template finds its kind by the GUID of the variable that counts its items, so some need a GUID of their own.
inline constexpr EFI_GUID kSetupStateGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E811");
inline constexpr EFI_GUID kNotifyItemsGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E812");
inline constexpr EFI_GUID kDriverFormsetCountGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E813");
inline constexpr EFI_GUID kExitActionsGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E814");
inline constexpr EFI_GUID kShellLaunchGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E815");
inline constexpr EFI_GUID kHealthDriverCountGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E816");

// Of the read-only entries that fill the positions which the table leaves out.
inline constexpr EFI_GUID kReservedVariableGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E810");

struct ListedVariable {
  VariableIndex index;
  const CHAR16* name;
  EFI_GUID guid;
  UINT32 attributes;
  UINT16 size;  // 0 where it varies.
  UINT32 flags = 0;
  UINT32 key = 0;
};

// All are plain UEFI variables. The user defaults and the engine settings hold reversibly encoded passwords, and are
// therefore hidden from operating systems.
inline constexpr ListedVariable kVariableTable[] = {
    {var::kSetup, kSetupVariableName, kSetupVariableGuid, kStoredRuntime, sizeof(SETUP_VARIABLE)},
    {var::kLanguage, u"PlatformLang", kGlobalVariableGuid, kStoredRuntime, 0},
    {var::kTimeout, u"Timeout", kGlobalVariableGuid, kStoredRuntime, 2},
    {var::kUserDefaults, u"UserDefaults", kSetupStateGuid, kStoredBootTime, 0},
    {var::kNotifyItems, u"NotifyItems", kNotifyItemsGuid, kVolatileBootTime, 0},
    {var::kEngineSettings, kEngineSettingsName, kEngineSettingsGuid, kStoredBootTime, sizeof(ENGINE_SETTINGS_VARIABLE)},
    {var::kHddSecurity, kHddSecurityName, kHddSecurityGuid, kVolatileBootTime, kHddSecuritySize},
    {var::kBootOrder, u"BootOrder", kGlobalVariableGuid, kStoredRuntime, 0},
    {var::kLegacyOrder, kLegacyDevOrderName, kLegacyDevOrderGuid, kStoredRuntime, 0},
    {var::kDeleteBootOption, u"DeleteBootOption", kSetupStateGuid, kVolatileBootTime, 2},
    {var::kAddBootOption, u"AddBootOption", kSetupStateGuid, kVolatileBootTime, 2},
    {var::kBootOptionCount, kBootOptionCountName, kBootManagerGuid, kVolatileBootTime, 2},
    {var::kBootItemCount, kBootItemCountName, kBootItemCountGuid, kVolatileBootTime, 2},
    {var::kLegacyGroupCount, kLegacyGroupCountName, kLegacyDevOrderGuid, kVolatileBootTime, 2},
    {var::kLegacyGroup, kLegacyGroupName, kLegacyDevOrderGuid, kVolatileBootTime, 2},
    {var::kLegacyMemberCount, u"LegacyMemberCount", kLegacyDevOrderGuid, kVolatileBootTime, 2},
    {var::kLanguageCodes, u"PlatformLangCodes", kGlobalVariableGuid, kVolatileRuntime, 0, VARIABLE_FLAG_READ_ONLY},
    {var::kDynamicPageCount, kDynamicPageCountName, kDynamicPageCountGuid, kVolatileBootTime, 8,
     VARIABLE_FLAG_READ_ONLY},
    {var::kHealthControllerCount, kHealthControllerCountName, kHealthControllerCountGuid, kVolatileBootTime, 8,
     VARIABLE_FLAG_READ_ONLY},
    {var::kDriverOptionCount, kDriverOptionCountName, kDriverManagerGuid, kVolatileBootTime, 2},
    {var::kDriverOrder, u"DriverOrder", kGlobalVariableGuid, kStoredRuntime, 0},
    {var::kAddDriverOption, u"AddDriverOption", kSetupStateGuid, kVolatileBootTime, 2},
    {var::kDeleteDriverOption, u"DeleteDriverOption", kSetupStateGuid, kVolatileBootTime, 2},
    {var::kResetRequest, u"ResetRequest", kSetupStateGuid, kVolatileBootTime, 2, 0, kResetRequestKey},
    // The board's own. Up to position 30 a change does not count as a changed setting.
    {27, u"DriverFormsetCount", kDriverFormsetCountGuid, kVolatileBootTime, 2, VARIABLE_FLAG_READ_ONLY},
    {28, u"ExitActions", kExitActionsGuid, kVolatileBootTime, 2, VARIABLE_FLAG_READ_ONLY},
    {29, u"ShellLaunch", kShellLaunchGuid, kVolatileBootTime, 2, VARIABLE_FLAG_READ_ONLY},
    {30, u"HealthDriverCount", kHealthDriverCountGuid, kVolatileBootTime, 2, VARIABLE_FLAG_READ_ONLY},
    {31, u"DeletableOptions", kSetupStateGuid, kVolatileBootTime, 2, VARIABLE_FLAG_READ_ONLY},
    {32, u"SetupMode", kGlobalVariableGuid, kVolatileRuntime, 1, VARIABLE_FLAG_READ_ONLY},
    {33, kSecureVarPresentName, kSecureVarPresentGuid, kVolatileBootTime, sizeof(SECURE_VAR_PRESENT),
     VARIABLE_FLAG_READ_ONLY},
    {34, kSecureBootSetupName, kBoardFormsetGuid, kStoredBootTime, 1},
};

// What a control stands for when its condition compares a variable of that GUID.
inline constexpr SPECIAL_VARIABLE kSpecialVariables[] = {
    {.guid = kGlobalVariableGuid, .kind = SpecialKind::Languages},
    {.guid = kNotifyItemsGuid, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = SpecialKind::Notify},
    {.guid = kBootItemCountGuid, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = SpecialKind::BootItems},
    {.guid = kDriverFormsetCountGuid, .flags = SPECIAL_FLAG_NOTIFY_DRIVER, .kind = SpecialKind::DriverFormsets},
    {.guid = kBootManagerGuid, .kind = SpecialKind::BootItems},
    {.guid = kLegacyDevOrderGuid, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = SpecialKind::BbsGroups},
    {.guid = kHddSecurityGuid, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = SpecialKind::Drives},
    {.guid = kHealthDriverCountGuid,
     .flags = SPECIAL_FLAG_ACT_BY_KIND | SPECIAL_FLAG_NOTIFY_DRIVER,
     .kind = SpecialKind::DriverHealth},
    {.guid = kHealthControllerCountGuid, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = SpecialKind::ControllerHealth},
    {.guid = kExitActionsGuid, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = SpecialKind::ExitActions},
    {.guid = kShellLaunchGuid, .file_paths = u"\\Shell.efi|\\Shellx64.efi", .flags = SPECIAL_FLAG_BOOT_FILE_PATHS},
};

}  // namespace board

// The variables that the board lists in its setup data. The merge appends those that only forms declare.
#pragma once

#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/engine_settings.h"
#include "platform/variables/item_counts.h"
#include "platform/variables/legacy_dev_order.h"
#include "platform/variables/setup.h"
#include "platform/variables/variable_list.h"

namespace board {

// A template finds its kind by the GUID of the variable that counts its items, so some need a GUID of their own.
inline constexpr EFI_GUID kSetupStateGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E811");
inline constexpr EFI_GUID kNotifyItemsGuid = Guid("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E812");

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
};

}  // namespace board

// The setup engine's own settings: the two system passwords and the look of the POST screen.
#pragma once

#include "platform/uefi/base.h"

inline constexpr CHAR16 kEngineSettingsName[] = u"ZOVKRMSetup";
inline constexpr EFI_GUID kEngineSettingsGuid = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");

inline constexpr size_t kPasswordLength = 20;

// Any other value counts as Logo.
enum class LogoMode : UINT8 { Text = 0, Logo = 1, ScaledLogo = 2 };

#pragma pack(push, 1)
struct ENGINE_SETTINGS_VARIABLE {
  // Encoded, and all zero when not installed.
  CHAR16 first_password[kPasswordLength];
  CHAR16 second_password[kPasswordLength];
  LogoMode logo_mode;
};
#pragma pack(pop)
static_assert(sizeof(ENGINE_SETTINGS_VARIABLE) == 81);

// The bytes at the start of the variable that the two passwords take.
inline constexpr size_t kPasswordFieldsSize = offsetof(ENGINE_SETTINGS_VARIABLE, logo_mode);

// The board's handlers for each of the engine's hooks, in the order in which they run.

#include "boot/colors.h"
#include "boot/handlers/boot_handlers.h"
#include "boot/handlers/post_handlers.h"
#include "boot/handlers/setup_handlers.h"
#include "boot/key_mapping.h"
#include "boot/logo/graphics_modes.h"
#include "boot/logo/post_logo.h"
#include "boot/options/boot_items.h"
#include "boot/options/drive_names.h"
#include "boot/passwords/drive_unlock.h"
#include "boot/passwords/system_passwords.h"
#include "boot/post/boot_flows.h"
#include "boot/post/hot_keys.h"
#include "boot/secure_boot.h"
#include "engine/hooks.h"
#include "engine/values/save.h"
#include "gui/setup_access.h"

// Start-up and the console
constinit const PlainHook EngineEntryHook = {{ResetPostScreenState, InstallPostKeyStateProtocol}};
constinit const PlainHook QuietBootLogoHook = {
    {ShowPostLogo, ResetIfPending, DrawLogoAgainOn4kMode, SignalConsoleInputReady}};
constinit const PlainHook ConsoleModeChangedHook = {{SignalConsoleInputReady}};
constinit const PlainHook ConsoleReadyHook = {};
constinit const AnyOfHook PostPasswordCheckHook = {{CheckUserPasswordVariable, RegisterHddSecurityNotify}};

// The POST flow
constinit const PlainHook PostFlowStartHook = {};
constinit const PlainHook PollHotKeysHook = {{PollPostHotKeys, InvokeVendorHotKeyService}};
constinit const PlainHook TimeoutTickHook = {};
constinit const PlainHook LeaveQuietBootHook = {};
constinit const PlainHook ProceedToBootHook = {};

// Booting
constinit const PlainHook BeforeLegacyBootHook = {{SelectGraphicsModeFromEdid, ClearLegacyRegionBeforeLegacyBoot}};
constinit const PlainHook AfterLegacyBootHook = {{DeleteLastBootVariable, ProcessBbsBootCurrent}};
constinit const PlainHook BeforeEfiBootHook = {{SelectGraphicsModeFromEdid, SearchIfeTableBeforeEfiBoot,
                                                NotifyVendorServiceBeforeEfiBoot, FixWindowsBootManagerPath}};
constinit const PlainHook AfterEfiBootHook = {{NotifyVendorServiceAfterEfiBoot}};
constinit const PlainHook BootFromPopupHook = {{MarkBbsPopupCalled}};
constinit const PlainHook BootNowHook = {};

// Setup
constinit const PlainHook SetupEntryHook = {{CheckSetupPassword, RenameDriveBootOptions, NotifyBootManagerPathService}};
constinit const PlainHook FormsProcessedHook = {{HideProtectedControls}};
constinit const PlainHook SetupVariablesReadyHook = {{RegisterCsmPolicyEvent, InstallSetupVariableAccess}};
constinit const PlainHook BeforeResetHook = {{ClearCmosFlagBeforeReset, SendAtaFeatureCommandBeforeReset}};

// Values and defaults
constinit const PlainHook SetupValueChangedHook = {};
constinit const PlainHook ChangesSavedHook = {{IncrementSetupUpdateCount}};
constinit const PlainHook PreviousValuesLoadedHook = {{RefreshSecureVarPresent}};
constinit const PlainHook DefaultsCacheBuiltHook = {};
constinit const Hook<void(const VariableCache&)> LoadDefaultsRequestHook = {{LoadDefaultValues}};
constinit const PlainHook DefaultsLoadedHook = {{RefreshSecureVarPresent, LoadTpmPcrBankControls}};
constinit const PlainHook UserDefaultsLoadedHook = {};

// Input and looks
constinit const Hook<KeyAction(const KEY_RECORD&)> MapKeyToActionHook = {{MapKeyToAction}};
constinit const PlainHook InvalidKeyHook = {};
constinit const Hook<void(MutableBytes)> EncodePasswordHook = {{EncodePassword}};
constinit const Hook<ColorSettings()> GetColorSettingsHook = {{GetColorSettings}};

// Reserved
constinit const PlainHook ShowBootPopupHook = {};
constinit const Hook<KeyAction(const void*)> MapMouseToActionHook = {};
constinit const Hook<UINT64(void*)> SpareQueryHook10 = {};
constinit const Hook<UINT64(void*)> SpareQueryHook11 = {};
constinit const Hook<UINT64(void*)> SpareQueryHook12 = {};
constinit const Hook<UINT64(void*)> SpareQueryHook13 = {};
constinit const Hook<void(void*, UINT64)> SpareNotifyHook24 = {};
constinit const PlainHook SpareNotifyHook27 = {};

// The board's handlers for each of the engine's hooks, in the order in which they run.

#include "engine/hooks.h"
#include "engine/text/post_screen.h"

// Start-up and the console
constinit const PlainHook EngineEntryHook = {{ResetMessageArea}};
constinit const PlainHook QuietBootLogoHook = {};
constinit const PlainHook ConsoleModeChangedHook = {};
constinit const PlainHook ConsoleReadyHook = {};
constinit const AnyOfHook PostPasswordCheckHook = {};

// The POST flow
constinit const PlainHook PostFlowStartHook = {};
constinit const PlainHook PollHotKeysHook = {};
constinit const PlainHook TimeoutTickHook = {};
constinit const PlainHook LeaveQuietBootHook = {};
constinit const PlainHook ProceedToBootHook = {};

// Booting
constinit const PlainHook BeforeLegacyBootHook = {};
constinit const PlainHook AfterLegacyBootHook = {};
constinit const PlainHook BeforeEfiBootHook = {};
constinit const PlainHook AfterEfiBootHook = {};
constinit const PlainHook BootFromPopupHook = {};
constinit const PlainHook BootNowHook = {};

// Setup
constinit const PlainHook SetupEntryHook = {};
constinit const PlainHook FormsProcessedHook = {};
constinit const PlainHook SetupVariablesReadyHook = {};
constinit const PlainHook BeforeResetHook = {};

// Values and defaults
constinit const PlainHook SetupValueChangedHook = {};
constinit const PlainHook ChangesSavedHook = {};
constinit const PlainHook PreviousValuesLoadedHook = {};
constinit const PlainHook DefaultsCacheBuiltHook = {};
constinit const Hook<void(const VariableCache&, bool)> LoadDefaultsRequestHook = {};
constinit const PlainHook DefaultsLoadedHook = {};
constinit const PlainHook UserDefaultsLoadedHook = {};

// Input and looks
constinit const Hook<KeyAction(const KEY_RECORD&)> MapKeyToActionHook = {};
constinit const PlainHook InvalidKeyHook = {};
constinit const Hook<void(MutableBytes)> EncodePasswordHook = {};
constinit const Hook<ColorSettings()> GetColorSettingsHook = {};

// Reserved
constinit const PlainHook ShowBootPopupHook = {};
constinit const Hook<KeyAction(const void*)> MapMouseToActionHook = {};
constinit const Hook<UINT64(void*)> SpareQueryHook10 = {};
constinit const Hook<UINT64(void*)> SpareQueryHook11 = {};
constinit const Hook<UINT64(void*)> SpareQueryHook12 = {};
constinit const Hook<UINT64(void*)> SpareQueryHook13 = {};
constinit const Hook<void(void*, UINT64)> SpareNotifyHook24 = {};
constinit const PlainHook SpareNotifyHook27 = {};

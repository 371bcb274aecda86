// The 39 points at which the board extends the engine.
//
// A hook is called like a function and runs its handlers in order. driver/hook_table.cpp lists them; nothing is
// registered at run time.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "platform/bytes.h"
#include "platform/key_action.h"
#include "platform/protocols/key_code_input.h"

template <typename Signature>
struct Hook;

// The result is the last handler's, or zero without one.
template <typename Result, typename... Arguments>
struct Hook<Result(Arguments...)> {
  Result operator()(Arguments... arguments) const {
    if constexpr (std::is_void_v<Result>) {
      for (const auto handler : handlers) handler(arguments...);
    } else {
      Result result{};
      for (const auto handler : handlers) result = handler(arguments...);
      return result;
    }
  }

  std::initializer_list<Result (*)(Arguments...)> handlers;
};

using PlainHook = Hook<void()>;

// Asks every handler, and answers yes when any of them did.
struct AnyOfHook {
  bool operator()() const {
    bool any = false;
    for (const auto handler : handlers) any |= handler();
    return any;
  }

  std::initializer_list<bool (*)()> handlers;
};

// Text attributes, of which the popups use three.
struct ColorSettings {
  UINT8 memo_background;
  UINT8 page_colors[12];
  UINT8 popup_foreground;
  UINT8 popup_background;
};

class VariableCache;

// Start-up and the console
extern const PlainHook EngineEntryHook;         // The variable cache is built; no protocol is installed yet.
extern const PlainHook QuietBootLogoHook;       // The console came up in graphics mode for a quiet boot.
extern const PlainHook ConsoleModeChangedHook;  // POST output went over to the text screen.
extern const PlainHook ConsoleReadyHook;        // The console is initialised.
extern const AnyOfHook PostPasswordCheckHook;   // The keyboard is there. Yes means that the screen was used.

// The POST flow
extern const PlainHook PostFlowStartHook;
extern const PlainHook PollHotKeysHook;     // Runs at callback priority from a timer until the flow starts.
extern const PlainHook TimeoutTickHook;     // One turn of the wait passed without a key.
extern const PlainHook LeaveQuietBootHook;  // The user left the logo for the text screen.
extern const PlainHook ProceedToBootHook;

// Booting
extern const PlainHook BeforeLegacyBootHook;
extern const PlainHook AfterLegacyBootHook;
extern const PlainHook BeforeEfiBootHook;
extern const PlainHook AfterEfiBootHook;
extern const PlainHook BootFromPopupHook;  // Boots the entry chosen in the boot menu.
extern const PlainHook BootNowHook;        // An entry of the boot-override list is about to be booted.

// Setup
extern const PlainHook SetupEntryHook;
extern const PlainHook FormsProcessedHook;  // The forms are merged; handlers may hide or grey controls.
extern const PlainHook SetupVariablesReadyHook;
extern const PlainHook BeforeResetHook;

// Values and defaults
extern const PlainHook SetupValueChangedHook;
extern const PlainHook ChangesSavedHook;
extern const PlainHook PreviousValuesLoadedHook;
extern const PlainHook DefaultsCacheBuiltHook;
extern const Hook<void(const VariableCache& defaults)> LoadDefaultsRequestHook;
extern const PlainHook DefaultsLoadedHook;
extern const PlainHook UserDefaultsLoadedHook;

// Input and looks
extern const Hook<KeyAction(const KEY_RECORD& key)> MapKeyToActionHook;
extern const PlainHook InvalidKeyHook;  // A text field refused a key.
extern const Hook<void(MutableBytes password)> EncodePasswordHook;
extern const Hook<ColorSettings()> GetColorSettingsHook;

// Reserved: nothing calls these.
extern const PlainHook ShowBootPopupHook;
extern const Hook<KeyAction(const void* mouse_action)> MapMouseToActionHook;
extern const Hook<UINT64(void* context)> SpareQueryHook10, SpareQueryHook11, SpareQueryHook12, SpareQueryHook13;
extern const Hook<void(void* context, UINT64 value)> SpareNotifyHook24;
extern const PlainHook SpareNotifyHook27;

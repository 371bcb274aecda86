#include "boot/post/hot_keys.h"

#include <utility>

#include "boot/launch/launcher.h"
#include "boot/options/hot_key_options.h"
#include "boot/post_services.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/hooks.h"
#include "engine/popups/keys.h"
#include "engine/post_status.h"
#include "engine/shift_state.h"
#include "engine/text/hii_strings.h"
#include "engine/text/post_screen.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "resources/string_ids.h"

namespace {

std::optional<UINT16> gHotKeyBootOption;
bool gBootMenuMessageShown = false;

bool IsKey(const KEY_RECORD& key, UINT16 scan_code, CHAR16 character = CHAR_NULL, UINT32 shift_state = 0) {
  return key.ScanCode == scan_code && key.UnicodeChar == character && MatchShiftState(key.ShiftState, shift_state);
}

// The full stop is the Delete key of the numeric pad with Num Lock on.
bool IsSetupKey(const KEY_RECORD& key) {
  return IsKey(key, SCAN_DELETE) || IsKey(key, SCAN_F2) || IsKey(key, SCAN_NULL, u'.');
}

std::optional<UINT16> OptionOfHotKey(const KEY_RECORD& key) {
  for (const BOOT_HOTKEY_ENTRY& entry : gBootHotKeyList) {
    if (IsKey(key, entry.scan_code, entry.unicode_char, entry.shift_state)) return entry.boot_option;
  }
  return std::nullopt;
}

// This board has no hot keys of its own.
bool MatchOemHotKey(const KEY_RECORD&) { return false; }

void LeaveLogoScreen() {
  gLogoMode = LogoMode::Text;
  ClearGraphicsScreen();
  ClearBootLogoDisplayed();
  LeaveQuietBootHook();
  ShowTextPostScreen();
}

void ActOnKey(const KEY_RECORD& key) {
  if (IsSetupKey(key)) {
    gEnterSetup = true;
    gSetupKeyTicks = hardware::ReadTimeStampCounter();
  } else if (IsKey(key, SCAN_F8)) {
    if (!std::exchange(gBootMenuMessageShown, true)) ShowPostMessage(EngineText(str::kEnteringBootMenu).c_str());
    gBootFlow = BootFlow::BootMenu;
  } else if (const auto option = OptionOfHotKey(key)) {
    gBootFlow = BootFlow::HotKeyOption;
    gHotKeyBootOption = option;
  } else if (MatchOemHotKey(key)) {
    gBootFlow = BootFlow::OemHotKey;
  } else if (key.ScanCode == SCAN_NULL && key.UnicodeChar == CHAR_TAB && IsLogoShown()) {
    LeaveLogoScreen();
  }
}

}  // namespace

void PollPostHotKeys() {
  if (!gST->ConIn || gEnterSetup || gBootFlow != BootFlow::Normal) return;
  auto* input = HandleProtocol<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  if (!input) return;
  while (const auto key = ReadKey(*input)) {
    // Only the first key of a burst counts.
    while (ReadKey(*input)) continue;
    ActOnKey(*key);
  }
}

EFI_STATUS BootHotKeyOption() { return gHotKeyBootOption ? BootOptionByNumber(*gHotKeyBootOption) : EFI_NOT_FOUND; }

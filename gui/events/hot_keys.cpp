// The function keys of the graphical setup, in the order in which they are tried.

#include "engine/shift_state.h"
#include "gui/events/event_steps.h"
#include "gui/events/menu_events.h"

namespace {

// F11 is listed so that the text-mode engine knows it, and does nothing here.
void OnUnusedHotKey() {}

// Read by the text-mode engine only.
constexpr UINT32 kTextModeKey = 1;

constexpr HOTKEY_ENTRY Row(UINT16 scan_code, HotKeyHandler handler, UINT32 flag = 0) {
  return {.key = {.ScanCode = scan_code, .UnicodeChar = CHAR_NULL}, .shift_state = 0, .handler = handler, .flag = flag};
}

}  // namespace

const std::array<HOTKEY_ENTRY, kHotKeyCount> gHotKeyTable = {
    Row(SCAN_F3, OnFavoritesHotKey),
    Row(SCAN_F7, OnModeToggleHotKey),
    Row(SCAN_F8, OnBootMenuHotKey),
    Row(SCAN_F12, OnScreenshotHotKey),
    Row(SCAN_F6, OnFanPageHotKey),
    Row(SCAN_F10, OnSaveAndResetHotKey),
    Row(SCAN_F2, OnPreviousValuesHotKey, kTextModeKey),
    Row(SCAN_F5, OnOptimizedDefaultsHotKey, kTextModeKey),
    Row(SCAN_F1, OnGeneralHelpHotKey, kTextModeKey),
    Row(SCAN_ESC, OnEscapeHotKey),
    Row(SCAN_F11, OnUnusedHotKey),
};

bool RunMatchingHotKeys(const KEY_RECORD& key) {
  // Every matching row runs: a handler does not end the walk.
  bool matched = false;
  for (const HOTKEY_ENTRY& row : gHotKeyTable) {
    const bool same_key = key.ScanCode == row.key.ScanCode && key.UnicodeChar == row.key.UnicodeChar;
    if (!same_key || !MatchShiftState(key.ShiftState, row.shift_state)) continue;
    matched = true;
    if (row.handler) row.handler();
  }
  return matched;
}

bool DispatchHotKey(const KEY_RECORD& key) {
  RunMatchingHotKeys(key);
  return false;
}

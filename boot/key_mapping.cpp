#include "boot/key_mapping.h"

#include "engine/shift_state.h"
#include "platform/text.h"

namespace {

struct KeyMapping {
  KeyAction action;
  CHAR16 character = CHAR_NULL;
  UINT16 scan_code = SCAN_NULL;
  UINT32 shift_state = 0;
};

constexpr UINT32 kEitherShift = EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;

constexpr KeyMapping gKeyActionMap[] = {
    {.action = KeyAction::Enter, .character = CHAR_CARRIAGE_RETURN},
    {.action = KeyAction::Tab, .character = CHAR_TAB},
    {.action = KeyAction::ShiftTab, .character = CHAR_TAB, .shift_state = kEitherShift},
    {.action = KeyAction::Backspace, .character = CHAR_BACKSPACE},
    {.action = KeyAction::Minus, .character = u'-'},
    {.action = KeyAction::Space, .character = u' '},
    {.action = KeyAction::Plus, .character = u'+'},
    {.action = KeyAction::Left, .scan_code = SCAN_LEFT},
    {.action = KeyAction::Right, .scan_code = SCAN_RIGHT},
    {.action = KeyAction::Up, .scan_code = SCAN_UP},
    {.action = KeyAction::Down, .scan_code = SCAN_DOWN},
    {.action = KeyAction::Escape, .scan_code = SCAN_ESC},
    {.action = KeyAction::PageUp, .scan_code = SCAN_PAGE_UP},
    {.action = KeyAction::PageDown, .scan_code = SCAN_PAGE_DOWN},
    {.action = KeyAction::HelpUp, .character = u'k'},
    {.action = KeyAction::HelpDown, .character = u'm'},
    {.action = KeyAction::Home, .scan_code = SCAN_HOME},
    {.action = KeyAction::End, .scan_code = SCAN_END},
};

}  // namespace

KeyAction MapKeyToAction(const KEY_RECORD& key) {
  for (const KeyMapping& row : gKeyActionMap) {
    if (key.UnicodeChar == row.character && key.ScanCode == row.scan_code &&
        MatchShiftState(key.ShiftState, row.shift_state)) {
      return row.action;
    }
  }
  if (IsLetter(key.UnicodeChar)) return KeyAction::Letter;
  return IsDigit(key.UnicodeChar) ? KeyAction::Digit : KeyAction::None;
}

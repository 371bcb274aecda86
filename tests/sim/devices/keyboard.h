// The keyboard, installed as the system table's ConIn, and the user's fingers on it.
#pragma once

#include <chrono>
#include <deque>
#include <list>
#include <string_view>
#include <vector>

#include "platform/uefi/system_table.h"
#include "platform/uefi/text_console.h"
#include "tests/sim/bound_protocol.h"

namespace sim {

struct Key {
  constexpr Key(CHAR16 typed) : character(typed) {}  // NOLINT: a character is a key.
  static constexpr Key Scan(UINT16 code) {
    Key key(CHAR_NULL);
    key.scan_code = code;
    return key;
  }
  constexpr Key With(UINT32 held) const {
    Key key = *this;
    key.modifiers |= held;
    return key;
  }

  UINT16 scan_code = SCAN_NULL;
  CHAR16 character;
  UINT32 modifiers = 0;  // EFI_LEFT_SHIFT_PRESSED and its like.
};

namespace key {

inline constexpr Key kEnter = CHAR_CARRIAGE_RETURN;
inline constexpr Key kTab = CHAR_TAB;
inline constexpr Key kBackspace = CHAR_BACKSPACE;
inline constexpr Key kSpace = u' ';
inline constexpr Key kEscape = Key::Scan(SCAN_ESC);
inline constexpr Key kUp = Key::Scan(SCAN_UP);
inline constexpr Key kDown = Key::Scan(SCAN_DOWN);
inline constexpr Key kLeft = Key::Scan(SCAN_LEFT);
inline constexpr Key kRight = Key::Scan(SCAN_RIGHT);
inline constexpr Key kHome = Key::Scan(SCAN_HOME);
inline constexpr Key kEnd = Key::Scan(SCAN_END);
inline constexpr Key kInsert = Key::Scan(SCAN_INSERT);
inline constexpr Key kDelete = Key::Scan(SCAN_DELETE);
inline constexpr Key kPageUp = Key::Scan(SCAN_PAGE_UP);
inline constexpr Key kPageDown = Key::Scan(SCAN_PAGE_DOWN);

// The function keys F(1) to F(12).
constexpr Key F(int number) { return Key::Scan(static_cast<UINT16>(SCAN_F1 + number - 1)); }

constexpr Key Shift(Key key) { return key.With(EFI_LEFT_SHIFT_PRESSED); }
constexpr Key Control(Key key) { return key.With(EFI_LEFT_CONTROL_PRESSED); }
constexpr Key Alt(Key key) { return key.With(EFI_LEFT_ALT_PRESSED); }

}  // namespace key

class Keyboard {
 public:
  static constexpr std::chrono::milliseconds kTypingPause{100};

  Keyboard();

  EFI_HANDLE Handle() const { return handle_; }

  // Strikes keys now. They wait in the keyboard's buffer until they are read or the keyboard is reset.
  void Press(Key key);
  void Type(std::u16string_view text);

  // Strikes keys as the clock runs, each `pause` after the one scripted before it (or after now). These outlive a reset
  // or a draining of the buffer, as a user's later keys do.
  void PressAfter(std::chrono::milliseconds pause, Key key);
  void PressSlowly(const std::vector<Key>& keys);
  void TypeSlowly(std::u16string_view text);

  // Keys that are in the buffer or still to be struck.
  size_t Pending() const { return buffer_.size() + script_.size(); }

  // The lock keys: EFI_NUM_LOCK_ACTIVE and its like.
  EFI_KEY_TOGGLE_STATE Toggles() const { return toggles_; }

 private:
  struct ScriptedKey {
    std::chrono::milliseconds pause;
    Key key;
  };
  struct Listener {
    EFI_KEY_DATA key;
    EFI_KEY_NOTIFY_FUNCTION notify;
  };

  static void EFIAPI OnWait(EFI_EVENT event, void* keyboard);
  static void EFIAPI OnScriptTimer(EFI_EVENT event, void* keyboard);
  static void EFIAPI OnStruck(EFI_EVENT event, void* keyboard);

  EFI_STATUS Reset(BOOLEAN extended_verification);
  EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key);
  EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* key);
  EFI_STATUS SetState(const EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS RegisterKeyNotify(const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** registration);
  EFI_STATUS UnregisterKeyNotify(void* registration);

  EFI_KEY_DATA Describe(Key key) const;
  void ArmScript();

  Bound<EFI_SIMPLE_TEXT_INPUT_PROTOCOL, Keyboard> input_{this};
  Bound<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, Keyboard> input_ex_{this};
  EFI_HANDLE handle_ = nullptr;
  EFI_EVENT script_timer_ = nullptr;
  EFI_EVENT struck_ = nullptr;
  EFI_KEY_TOGGLE_STATE toggles_ = 0;
  std::deque<EFI_KEY_DATA> buffer_;
  std::deque<EFI_KEY_DATA> unannounced_;
  std::deque<ScriptedKey> script_;
  std::list<Listener> listeners_;
};

}  // namespace sim

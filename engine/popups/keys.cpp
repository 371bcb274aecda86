#include "engine/popups/keys.h"

#include "engine/events.h"
#include "engine/shift_state.h"
#include "platform/hardware.h"
#include "platform/services.h"

namespace {

constexpr UINT64 kKeyWaitTicks = 500'000;

// False when the time ran out. Where waiting is not allowed, the caller has to ask the keyboard itself.
bool AwaitKey(const KEY_CODE_INPUT_PROTOCOL& keyboard) {
  Event timer;
  if (CurrentTpl() != TPL_APPLICATION ||
      EFI_ERROR(CreateTimerEvent(timer, nullptr, nullptr, TimerRelative, kKeyWaitTicks))) {
    return true;
  }
  EFI_EVENT events[] = {keyboard.WaitForKey, timer.Get()};
  UINTN signalled = 0;
  return EFI_ERROR(gBS->WaitForEvent(std::size(events), events, &signalled)) || signalled == 0;
}

}  // namespace

std::optional<KEY_RECORD> ReadKey(KEY_CODE_INPUT_PROTOCOL& keyboard) {
  KEY_RECORD key{};
  if (EFI_ERROR(keyboard.ReadKeyRecord(&keyboard, &key)) || key.IsStateChangeOnly()) return std::nullopt;
  return key;
}

std::optional<KEY_RECORD> ReadKeyWithTimeout() {
  auto* keyboard = HandleProtocol<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  const auto key = keyboard && AwaitKey(*keyboard) ? ReadKey(*keyboard) : std::nullopt;
  if (!key) {
    hardware::Idle();
    return std::nullopt;
  }
  while (ReadKey(*keyboard)) continue;
  return key;
}

KEY_RECORD WaitForPopupKey() {
  for (;;) {
    if (const auto key = ReadKeyWithTimeout()) return *key;
  }
}

bool MatchesHotKey(const KEY_RECORD& key, const POST_HOT_KEY& hot_key) {
  if (hot_key.scan_code == SCAN_NULL && hot_key.character == CHAR_NULL && hot_key.shift_state == 0) return false;
  return key.ScanCode == hot_key.scan_code && key.UnicodeChar == hot_key.character &&
         MatchShiftState(key.ShiftState, hot_key.shift_state);
}

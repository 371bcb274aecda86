#include "tests/sim/devices/keyboard.h"

#include "platform/owners.h"
#include "platform/text.h"

namespace sim {
namespace {

// A state of 0 in the pattern stands for any state.
bool Matches(const EFI_KEY_DATA& pattern, const EFI_KEY_DATA& key) {
  const auto [shift, toggles] = pattern.KeyState;
  return pattern.Key.ScanCode == key.Key.ScanCode && pattern.Key.UnicodeChar == key.Key.UnicodeChar &&
         (shift == 0 || shift == key.KeyState.KeyShiftState) &&
         (toggles == 0 || toggles == key.KeyState.KeyToggleState);
}

}  // namespace

Keyboard::Keyboard() {
  input_.Reset = Method<&Keyboard::Reset>::Call;
  input_.ReadKeyStroke = Method<&Keyboard::ReadKeyStroke>::Call;
  input_ex_.Reset = Method<&Keyboard::Reset>::Call;
  input_ex_.ReadKeyStrokeEx = Method<&Keyboard::ReadKeyStrokeEx>::Call;
  input_ex_.SetState = Method<&Keyboard::SetState>::Call;
  input_ex_.RegisterKeyNotify = Method<&Keyboard::RegisterKeyNotify>::Call;
  input_ex_.UnregisterKeyNotify = Method<&Keyboard::UnregisterKeyNotify>::Call;
  gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, OnWait, this, &input_.WaitForKey);
  gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, OnWait, this, &input_ex_.WaitForKeyEx);
  gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_NOTIFY, OnScriptTimer, this, &script_timer_);
  gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnStruck, this, &struck_);

  // Those who are notified of the new protocols must find the system table complete.
  const RaisedTpl raised(TPL_NOTIFY);
  InstallProtocol(handle_, input_.Interface());
  InstallProtocol(handle_, input_ex_.Interface());
  gST->ConsoleInHandle = handle_;
  gST->ConIn = &input_;
  UpdateSystemTableCrc();
}

void Keyboard::Press(Key key) {
  buffer_.push_back(Describe(key));
  unannounced_.push_back(buffer_.back());
  gBS->SignalEvent(struck_);
}

void Keyboard::Type(std::u16string_view text) {
  for (const CHAR16 character : text) Press(character);
}

void Keyboard::PressAfter(std::chrono::milliseconds pause, Key key) {
  script_.push_back({pause, key});
  if (script_.size() == 1) ArmScript();
}

void Keyboard::PressSlowly(const std::vector<Key>& keys) {
  for (const Key key : keys) PressAfter(kTypingPause, key);
}

void Keyboard::TypeSlowly(std::u16string_view text) { PressSlowly({text.begin(), text.end()}); }

void EFIAPI Keyboard::OnWait(EFI_EVENT event, void* keyboard) {
  if (!static_cast<Keyboard*>(keyboard)->buffer_.empty()) gBS->SignalEvent(event);
}

void EFIAPI Keyboard::OnScriptTimer(EFI_EVENT, void* keyboard) {
  auto& self = *static_cast<Keyboard*>(keyboard);
  self.Press(self.script_.front().key);
  self.script_.pop_front();
  if (!self.script_.empty()) self.ArmScript();
}

// A key that was announced to a listener stays in the buffer too.
void EFIAPI Keyboard::OnStruck(EFI_EVENT, void* keyboard) {
  auto& self = *static_cast<Keyboard*>(keyboard);
  while (!self.unannounced_.empty()) {
    EFI_KEY_DATA key = self.unannounced_.front();
    self.unannounced_.pop_front();
    for (const Listener& listener : std::list(self.listeners_)) {
      if (Matches(listener.key, key)) listener.notify(&key);
    }
  }
}

EFI_STATUS Keyboard::Reset(BOOLEAN) {
  buffer_.clear();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKeyStroke(EFI_INPUT_KEY* key) {
  EFI_KEY_DATA data;
  const EFI_STATUS status = ReadKeyStrokeEx(&data);
  *key = data.Key;

  // Without a shift state to report, Control with a letter is that letter's control character.
  const CHAR16 letter = ToLower(key->UnicodeChar);
  if ((data.KeyState.KeyShiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) && letter >= u'a' &&
      letter <= u'z') {
    key->UnicodeChar = static_cast<CHAR16>(letter - u'a' + 1);
  }
  return status;
}

EFI_STATUS Keyboard::ReadKeyStrokeEx(EFI_KEY_DATA* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  if (buffer_.empty()) {
    *key = Describe(CHAR_NULL);
    return EFI_NOT_READY;
  }
  *key = buffer_.front();
  buffer_.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::SetState(const EFI_KEY_TOGGLE_STATE* state) {
  if (!state) return EFI_INVALID_PARAMETER;
  if (!(*state & EFI_TOGGLE_STATE_VALID)) return EFI_UNSUPPORTED;
  toggles_ = *state & ~EFI_TOGGLE_STATE_VALID;
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::RegisterKeyNotify(const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** registration) {
  if (!key || !notify || !registration) return EFI_INVALID_PARAMETER;
  for (Listener& listener : listeners_) {
    if (listener.notify != notify || !Matches(listener.key, *key)) continue;
    *registration = &listener;
    return EFI_SUCCESS;
  }
  *registration = &listeners_.emplace_back(Listener{*key, notify});
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::UnregisterKeyNotify(void* registration) {
  const size_t removed = listeners_.remove_if([=](const Listener& listener) { return &listener == registration; });
  return removed ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_KEY_DATA Keyboard::Describe(Key key) const {
  return {{key.scan_code, key.character},
          {EFI_SHIFT_STATE_VALID | key.modifiers, static_cast<UINT8>(EFI_TOGGLE_STATE_VALID | toggles_)}};
}

void Keyboard::ArmScript() {
  const auto milliseconds = static_cast<UINT64>(script_.front().pause.count());
  gBS->SetTimer(script_timer_, TimerRelative, milliseconds * kTimerTicksPerMillisecond);
}

}  // namespace sim

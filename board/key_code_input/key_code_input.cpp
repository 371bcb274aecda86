#include "board/key_code_input/key_code_input.h"

#include <deque>

#include "board/events.h"
#include "platform/owners.h"
#include "platform/protocols/key_code_input.h"

namespace board {
namespace {

using Self = KEY_CODE_INPUT_PROTOCOL;

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gKeyboard = nullptr;
Event gConsolesConnected;

// Keys that another driver typed, such as the keyboard on the screen. A reader that never comes stops the typing at
// the limit rather than taking memory without end.
constexpr size_t kTypedKeyLimit = 64;
std::deque<EFI_INPUT_KEY> gTypedKeys;

EFI_STATUS EFIAPI TypeKey(TYPED_KEYS_PROTOCOL*, const EFI_INPUT_KEY* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  const RaisedTpl guard(TPL_NOTIFY);
  if (gTypedKeys.size() >= kTypedKeyLimit) return EFI_OUT_OF_RESOURCES;
  gTypedKeys.push_back(*key);
  return EFI_SUCCESS;
}

TYPED_KEYS_PROTOCOL gTypedKeysProtocol = {TypeKey};

bool TakeTypedKey(KEY_RECORD& record) {
  const RaisedTpl guard(TPL_NOTIFY);
  if (gTypedKeys.empty()) return false;
  record = {};
  record.ScanCode = gTypedKeys.front().ScanCode;
  record.UnicodeChar = gTypedKeys.front().UnicodeChar;
  record.KeyCode = PhysicalKey::Unknown;
  gTypedKeys.pop_front();
  return true;
}

EFI_STATUS EFIAPI Reset(Self*, BOOLEAN extended_verification) {
  return gKeyboard->Reset(gKeyboard, extended_verification);
}

EFI_STATUS EFIAPI ReadKeyRecord(Self*, KEY_RECORD* record) {
  if (!record) return EFI_INVALID_PARAMETER;
  if (TakeTypedKey(*record)) return EFI_SUCCESS;
  EFI_KEY_DATA key{};
  const EFI_STATUS status = gKeyboard->ReadKeyStrokeEx(gKeyboard, &key);
  if (EFI_ERROR(status)) return status;
  *record = {};
  record->ScanCode = key.Key.ScanCode;
  record->UnicodeChar = key.Key.UnicodeChar;
  record->ShiftState = key.KeyState.KeyShiftState;
  record->ToggleState = key.KeyState.KeyToggleState;
  record->KeyCode = PhysicalKey::Unknown;  // The keyboard drivers do not tell, and deliver no lock key as a key.
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetState(Self*, const EFI_KEY_TOGGLE_STATE* state) { return gKeyboard->SetState(gKeyboard, state); }

EFI_STATUS EFIAPI RegisterKeyNotify(Self*, const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify,
                                    void** registration) {
  return gKeyboard->RegisterKeyNotify(gKeyboard, key, notify, registration);
}

EFI_STATUS EFIAPI UnregisterKeyNotify(Self*, void* registration) {
  return gKeyboard->UnregisterKeyNotify(gKeyboard, registration);
}

KEY_CODE_INPUT_PROTOCOL gKeyCodeInput = {Reset,    ReadKeyRecord,     nullptr,
                                         SetState, RegisterKeyNotify, UnregisterKeyNotify};

void EFIAPI Install(EFI_EVENT, void*) {
  gConsolesConnected.Close();
  EFI_HANDLE console = gST->ConsoleInHandle;
  gKeyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(console);
  if (!gKeyboard) return;
  gKeyCodeInput.WaitForKey = gKeyboard->WaitForKeyEx;
  InstallProtocol(console, &gKeyCodeInput);
  InstallProtocol(console, &gTypedKeysProtocol);
}

}  // namespace

EFI_STATUS KeyCodeInputEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConsolesConnected.CreateInGroup(kConsolesConnectedGroup, TPL_CALLBACK, Install);
}

}  // namespace board

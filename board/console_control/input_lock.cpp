#include "board/console_control/input_lock.h"

#include <string>
#include <utility>

#include "platform/services.h"
#include "platform/uefi/text_console.h"

// The console splitter has no lock of its own, and its readers keep pointers to its interfaces. So the lock puts itself
// in the place of the two read functions within them.

namespace board {
namespace {

using TextInput = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
using TextInputEx = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

decltype(TextInput::ReadKeyStroke) gReadKey = nullptr;
decltype(TextInputEx::ReadKeyStrokeEx) gReadKeyEx = nullptr;
bool gLocked = false;
std::u16string gPassword;
std::u16string gTyped;

void Swallow(const EFI_INPUT_KEY& key) {
  if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
    gLocked = gTyped != gPassword;
    gTyped.clear();
  } else if (key.UnicodeChar != CHAR_NULL && gTyped.size() <= gPassword.size()) {
    gTyped.push_back(key.UnicodeChar);
  }
}

EFI_STATUS EFIAPI ReadKeyUnlessLocked(TextInput* self, EFI_INPUT_KEY* key) {
  for (EFI_INPUT_KEY withheld; gLocked; Swallow(withheld)) {
    if (EFI_ERROR(gReadKey(self, &withheld))) return EFI_NOT_READY;
  }
  return gReadKey(self, key);
}

EFI_STATUS EFIAPI ReadKeyExUnlessLocked(TextInputEx* self, EFI_KEY_DATA* key) {
  for (EFI_KEY_DATA withheld; gLocked; Swallow(withheld.Key)) {
    if (EFI_ERROR(gReadKeyEx(self, &withheld))) return EFI_NOT_READY;
  }
  return gReadKeyEx(self, key);
}

}  // namespace

EFI_STATUS LockInput(std::u16string_view password) {
  if (!gST->ConIn) return EFI_DEVICE_ERROR;
  if (!gReadKey) {
    gReadKey = std::exchange(gST->ConIn->ReadKeyStroke, ReadKeyUnlessLocked);
    if (auto* input = HandleProtocol<TextInputEx>(gST->ConsoleInHandle)) {
      gReadKeyEx = std::exchange(input->ReadKeyStrokeEx, ReadKeyExUnlessLocked);
    }
  }
  gPassword = password;
  gTyped.clear();
  gLocked = true;
  return EFI_SUCCESS;
}

bool IsInputLocked() { return gLocked; }

}  // namespace board

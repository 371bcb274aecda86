// Provides key-code input on the console-input handle, on top of the Simple Text Input Ex that is there. Other board
// drivers may put keys of their own in front of the keyboard's, which readers of key codes then read first.
#pragma once

#include "platform/uefi/system_table.h"
#include "platform/uefi/text_console.h"

namespace board {

EFI_STATUS KeyCodeInputEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

// Found on the console-input handle beside the key-code input. Readers of key codes get the typed keys in order,
// before those of the keyboard; waiting for a key on the keyboard's event does not see them.
struct TYPED_KEYS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("5B0D4E2A-7C61-4F39-A8D2-3E9C17B64F05");
  using Self = TYPED_KEYS_PROTOCOL;

  // EFI_OUT_OF_RESOURCES when too many keys wait unread.
  EFI_STATUS(EFIAPI* TypeKey)(Self* self, const EFI_INPUT_KEY* key);
};

}  // namespace board

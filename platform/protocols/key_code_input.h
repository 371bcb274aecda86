// Keys together with the number of the physical key. Found on the system table's console-input handle.
#pragma once

#include "platform/uefi/text_console.h"

// The physical keys that anybody asks about. A source that cannot tell keys apart reports Unknown.
enum class PhysicalKey : UINT32 { Unknown = 0, CapsLock = 31, NumLock = 85, ScrollLock = 103 };

struct KEY_RECORD {
  UINT16 ScanCode;
  CHAR16 UnicodeChar;
  UINT32 ShiftState;
  EFI_KEY_TOGGLE_STATE ToggleState;
  UINT8 Padding[3];
  PhysicalKey KeyCode;
  UINT8 Private[4];

  // Such a record tells of a modifier or a lock key, and counts as no key.
  constexpr bool IsStateChangeOnly() const {
    return (ToggleState & EFI_KEY_STATE_EXPOSED) != 0 && ScanCode == SCAN_NULL && UnicodeChar == CHAR_NULL;
  }
};
static_assert(sizeof(KEY_RECORD) == 20 && offsetof(KEY_RECORD, ToggleState) == 8 &&
              offsetof(KEY_RECORD, KeyCode) == 12);

struct KEY_CODE_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0ADFB62D-FF74-484C-8944-F85C4BEA87A8");
  using Self = KEY_CODE_INPUT_PROTOCOL;

  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* ReadKeyRecord)(Self* self, KEY_RECORD* key);  // EFI_NOT_READY when no key waits.
  EFI_EVENT WaitForKey;
  EFI_STATUS(EFIAPI* SetState)(Self* self, const EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS(EFIAPI* RegisterKeyNotify)
  (Self* self, const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** registration);
  EFI_STATUS(EFIAPI* UnregisterKeyNotify)(Self* self, void* registration);
};
static_assert(sizeof(KEY_CODE_INPUT_PROTOCOL) == sizeof(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL));

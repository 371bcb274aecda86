// The keys that boot an option during POST, as the Key#### variables assign them.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"

struct BOOT_HOTKEY_ENTRY {
  UINT16 scan_code;
  CHAR16 unicode_char;
  UINT32 shift_state;  // For MatchShiftState.
  UINT16 boot_option;
  UINT32 boot_option_crc;  // Of the option's variable at the time the key was assigned.
};

inline std::vector<BOOT_HOTKEY_ENTRY> gBootHotKeyList;

// The value of a Key#### variable; nothing when it ends before its keys do.
std::optional<BOOT_HOTKEY_ENTRY> ParseBootHotKey(Bytes stored);

// Fills the list afresh, leaving out each key whose option is gone or has changed.
void LoadBootHotKeys();

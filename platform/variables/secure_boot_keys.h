// "SecureVarPresent": what the secure-boot page shows of each key variable. Volatile, and hidden from operating
// systems.
#pragma once

#include "platform/variables/board_forms.h"

inline constexpr CHAR16 kSecureVarPresentName[] = u"SecureVarPresent";
inline constexpr EFI_GUID kSecureVarPresentGuid = kBoardFormsetGuid;

enum class KeyState : UINT8 {
  Absent,
  Present,
  Default,
  DefaultAndMore,
  WellKnownKey,  // Holds a key that anybody can sign with.
};

struct SECURE_VAR_PRESENT {
  KeyState dbx, dbt, dbr, db, kek, pk;
};
static_assert(sizeof(SECURE_VAR_PRESENT) == 6);

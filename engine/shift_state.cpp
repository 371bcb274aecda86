#include "engine/shift_state.h"

#include "platform/uefi/text_console.h"

bool MatchShiftState(UINT32 actual, UINT32 expected) {
  constexpr UINT32 kPairs[] = {
      EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED,
      EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
      EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
      EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
  };
  for (const UINT32 pair : kPairs) {
    if ((expected & pair) == pair && (actual & pair) != 0) actual |= pair;
  }
  return ((actual ^ expected) & ~EFI_SHIFT_STATE_VALID) == 0;
}

// Says whether the screen shows text or graphics, and locks the keyboard. Its arrival means that the consoles are up.
#pragma once

#include "platform/uefi/base.h"

enum class ConsoleScreenMode : UINT32 { Text, Graphics };

struct CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F42F7782-012E-4C12-9956-49F94304F721");
  using Self = CONSOLE_CONTROL_PROTOCOL;

  // `graphics_exists` and `input_locked` may be null.
  EFI_STATUS(EFIAPI* GetMode)(Self* self, ConsoleScreenMode* mode, BOOLEAN* graphics_exists, BOOLEAN* input_locked);
  EFI_STATUS(EFIAPI* SetMode)(Self* self, ConsoleScreenMode mode);
  // The console input delivers no key until `password` and Enter have been typed.
  EFI_STATUS(EFIAPI* LockStdIn)(Self* self, const CHAR16* password);
};
static_assert(sizeof(CONSOLE_CONTROL_PROTOCOL) == 24);

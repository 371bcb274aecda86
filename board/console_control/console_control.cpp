#include "board/console_control/console_control.h"

#include "board/console_control/input_lock.h"
#include "board/events.h"
#include "platform/owners.h"
#include "platform/protocols/console_control.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/text_console.h"

namespace board {
namespace {

using Self = CONSOLE_CONTROL_PROTOCOL;

ConsoleScreenMode gMode = ConsoleScreenMode::Text;
Event gConsolesReady;

bool GraphicsExists() { return LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() != nullptr; }

EFI_STATUS EFIAPI GetMode(Self*, ConsoleScreenMode* mode, BOOLEAN* graphics_exists, BOOLEAN* input_locked) {
  if (!mode) return EFI_INVALID_PARAMETER;
  *mode = gMode;
  if (graphics_exists) *graphics_exists = GraphicsExists();
  if (input_locked) *input_locked = IsInputLocked();
  return EFI_SUCCESS;
}

// Text stays visible in graphics mode, for the sake of boot loaders that know nothing of this protocol.
EFI_STATUS EFIAPI SetMode(Self*, ConsoleScreenMode mode) {
  if (mode != ConsoleScreenMode::Text && mode != ConsoleScreenMode::Graphics) return EFI_INVALID_PARAMETER;
  if (mode == ConsoleScreenMode::Graphics && !GraphicsExists()) return EFI_UNSUPPORTED;
  if (std::exchange(gMode, mode) == mode || !gST->ConOut) return EFI_SUCCESS;
  if (mode == ConsoleScreenMode::Graphics) {
    gST->ConOut->EnableCursor(gST->ConOut, false);
  } else {
    gST->ConOut->ClearScreen(gST->ConOut);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LockStdIn(Self*, const CHAR16* password) {
  return password ? LockInput(password) : EFI_INVALID_PARAMETER;
}

CONSOLE_CONTROL_PROTOCOL gConsoleControl = {GetMode, SetMode, LockStdIn};

void EFIAPI Install(EFI_EVENT, void*) {
  gConsolesReady.Close();
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &gConsoleControl);
}

}  // namespace

EFI_STATUS ConsoleControlEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConsolesReady.CreateInGroup(kConsolesReadyGroup, TPL_CALLBACK, Install);
}

}  // namespace board

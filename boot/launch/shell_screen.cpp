#include "boot/launch/shell_screen.h"

#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "platform/owners.h"
#include "platform/uefi/text_console.h"

namespace {

constexpr EFI_GUID kShellInterfaceProtocolGuid = Guid("47C7B223-C42A-11D2-8E57-00A0C969723B");
constexpr EFI_GUID kShellProtocolGuid = Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E");
constexpr UINTN kShellTextMode = 3;

Event gShellInterfaceNotify;
Event gShellNotify;

void EFIAPI OnShellProtocolInstalled(EFI_EVENT, void*) {
  CloseShellProtocolNotify();
  ClearBootLogoDisplayed();
  ClearGraphicsScreen();
  auto* console = gST->ConOut;
  if (!console) return;
  console->ClearScreen(console);
  console->EnableCursor(console, true);
  console->SetMode(console, kShellTextMode);
}

}  // namespace

void RegisterShellProtocolNotify() {
  gShellInterfaceNotify.CreateProtocolNotify(kShellInterfaceProtocolGuid, OnShellProtocolInstalled);
  gShellNotify.CreateProtocolNotify(kShellProtocolGuid, OnShellProtocolInstalled);
}

void CloseShellProtocolNotify() {
  gShellInterfaceNotify.Close();
  gShellNotify.Close();
}

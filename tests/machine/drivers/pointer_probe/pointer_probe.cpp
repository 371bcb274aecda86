// Traces the graphics modes, switches to the first that is 1024 wide, and then traces every change of the pointer.
#include <array>

#include "board/events.h"
#include "platform/debug.h"
#include "platform/owners.h"
#include "platform/protocols/pointer_driver.h"
#include "platform/uefi/graphics.h"

namespace {

// Waits for the consoles, picks a graphics mode and then polls the pointer driver without end,
// tracing a reading only when it differs from the last one. The mode is set before the pointer's
// range, since the range is taken from the resolution of the current mode.
constexpr UINTN kPollMicroseconds = 10'000;

Event gConsolesReady;
POINTER_DRIVER_PROTOCOL* gPointer;
std::array<INT32, 3> gLast;

void SelectMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
  bool selected = false;
  UINTN size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  // Mode numbers run from 0, and the first one that QueryMode refuses ends the loop.
  for (UINT32 number = 0; !EFI_ERROR(output->QueryMode(output, number, &size, &info)); ++number) {
    // QueryMode allocates a new description on each call; the owner frees it at the end of the
    // pass.
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(info);
    Trace("pointer probe: mode %dx%d\n", info->HorizontalResolution, info->VerticalResolution);
    // The exchange runs only for a mode 1024 wide, so a second such mode is traced but not set.
    if (info->HorizontalResolution == 1024 && !std::exchange(selected, true)) output->SetMode(output, number);
  }
}

void Poll() {
  INT32 x = 0, y = 0, z = 0;
  PointerButtons buttons = PointerButtons::None;
  gPointer->Update(gPointer);
  gPointer->GetPosition(gPointer, &x, &y, &z);
  gPointer->GetButtons(gPointer, &buttons);
  const std::array now = {x, y, static_cast<INT32>(buttons)};
  // The third position value is not compared, so a change in it alone traces nothing. gLast starts
  // as three zeros, and a first reading equal to that is not traced either.
  if (std::exchange(gLast, now) != now) Trace("pointer probe: at %d,%d code %d\n", x, y, now[2]);
}

// Never returns: without a front end the board would halt.
void EFIAPI Start(EFI_EVENT, void*) {
  gConsolesReady.Close();
  auto* output = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  SelectMode(output);
  gPointer = LocateProtocol<POINTER_DRIVER_PROTOCOL>();
  gPointer->SetRange(gPointer, 0, 0, static_cast<INT32>(output->Mode->Info->HorizontalResolution),
                     static_cast<INT32>(output->Mode->Info->VerticalResolution));
  gPointer->Open(gPointer, kAllPointingDevices);
  for (;; gBS->Stall(kPollMicroseconds)) Poll();
}

}  // namespace

EFI_STATUS PointerProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConsolesReady.CreateInGroup(board::kConsolesReadyGroup, TPL_CALLBACK, Start);
}

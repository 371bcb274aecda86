// Hosts another driver's on-screen keyboard inside the setup. The keyboard draws through a graphics output of ours,
// whose Blt paints into the floating redirect panel instead of the screen, and reads a pointer of ours, which passes
// the pointer on only while it lies over the keyboard. Edit boxes start the keyboard when clicked and stop it when they
// lose the focus (toolkit/host.h).
#pragma once

#include "platform/protocols/onscreen_keyboard.h"
#include "platform/uefi/graphics.h"

// Finds and prepares the keyboard once. The LocateProtocol failure, or EFI_NOT_FOUND when the panel cannot be made.
EFI_STATUS BindOnScreenKeyboard();
// Shows the keyboard and its panel, with the picture that the keyboard has now.
void ShowOnScreenKeyboard();
// Whether the setup's pointer handling must leave the pointer at (x, y) to the keyboard: it is shown, covers that point
// and its panel is not being dragged. The keyboard gets our pointer then, and loses it otherwise.
bool IsPointerOverKeyboard(INT32 x, INT32 y);

// Our graphics output and pointer as the keyboard calls them.
EFI_STATUS EFIAPI RedirectBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                              EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x, UINTN source_y,
                              UINTN destination_x, UINTN destination_y, UINTN width, UINTN height, UINTN delta);
EFI_STATUS EFIAPI KeyboardPointerPosition(POINTER_DRIVER_PROTOCOL* self, INT32* x, INT32* y, INT32* z);
EFI_STATUS EFIAPI KeyboardPointerButtons(POINTER_DRIVER_PROTOCOL* self, PointerButtons* buttons);

// Lets the keyboard go as the setup ends: hidden, released and drawing through our graphics output no more, since
// that output and the pointer behind our replica do not outlive the setup. The next start locates it again.
void ReleaseOnScreenKeyboard();
// Forgets the keyboard without a word to it, so that the next start locates it again; for tests.
void ForgetOnScreenKeyboard();

// Another driver's keyboard on the screen, which draws itself through the graphics output that it is given and reads
// the pointer through the pointer interface that it is given. The graphical setup shows its picture and tells it where
// that picture is.
#pragma once

#include <cstddef>

#include "platform/protocols/pointer_driver.h"
#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"

struct ONSCREEN_KEYBOARD_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3");
  using Self = ONSCREEN_KEYBOARD_PROTOCOL;

  EFI_STATUS(EFIAPI* Start)(Self* self);
  void* Reserved1[2];
  EFI_STATUS(EFIAPI* Show)(Self* self);
  EFI_STATUS(EFIAPI* Hide)(Self* self);
  void* Reserved5[2];
  // Which keys it shows; the numbers are the keyboard's own (0 none chosen, 1 every key, 3 digits).
  EFI_STATUS(EFIAPI* SetLayout)(Self* self, UINTN layout);
  // In pixels of the screen.
  EFI_STATUS(EFIAPI* GetSize)(Self* self, UINT32* width, UINT32* height);
  // Of the picture's top left pixel. The second argument is always 0.
  EFI_STATUS(EFIAPI* SetPosition)(Self* self, UINTN reserved, UINT32 top, UINT32 left);
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, UINTN reserved, UINT32* x, UINT32* y);
  // The pointer that the keyboard may read, or null while it may not.
  EFI_STATUS(EFIAPI* SetPointer)(Self* self, POINTER_DRIVER_PROTOCOL* pointer);
  // Non-zero while the keyboard is shown.
  BOOLEAN Visible;
  UINT8 Padding[7];
  EFI_STATUS(EFIAPI* Release)(Self* self);
  // Where the keyboard draws: `count` graphics outputs, or none.
  EFI_STATUS(EFIAPI* SetGraphicsOutput)(Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* outputs, UINTN count);
  void* Reserved15;
  // Fills the caller's buffer with width x height pixels of 32 bits.
  EFI_STATUS(EFIAPI* CopyPixels)(Self* self, UINT32** buffer);
};
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, Show) == 3 * 8 &&
              offsetof(ONSCREEN_KEYBOARD_PROTOCOL, Hide) == 4 * 8);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, SetLayout) == 7 * 8);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, GetSize) == 64);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, SetPosition) == 72);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, GetPosition) == 80);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, SetPointer) == 11 * 8);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, Visible) == 12 * 8);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, Release) == 13 * 8);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, SetGraphicsOutput) == 14 * 8);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, CopyPixels) == 128);

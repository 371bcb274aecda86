// Another driver's keyboard on the screen, which draws itself and reads the pointer. The graphical setup shows its
// picture and tells it where that picture is.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct ONSCREEN_KEYBOARD_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3");
  using Self = ONSCREEN_KEYBOARD_PROTOCOL;

  void* Reserved0[8];
  // In pixels of the screen.
  EFI_STATUS(EFIAPI* GetSize)(Self* self, UINT32* width, UINT32* height);
  // Of the picture's top left pixel. The second argument is always 0.
  EFI_STATUS(EFIAPI* SetPosition)(Self* self, UINTN reserved, UINT32 top, UINT32 left);
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, UINTN reserved, UINT32* x, UINT32* y);
  void* Reserved11[5];
  // Fills the caller's buffer with width x height pixels of 32 bits.
  EFI_STATUS(EFIAPI* CopyPixels)(Self* self, UINT32** buffer);
};
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, GetSize) == 64);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, SetPosition) == 72);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, GetPosition) == 80);
static_assert(offsetof(ONSCREEN_KEYBOARD_PROTOCOL, CopyPixels) == 128);

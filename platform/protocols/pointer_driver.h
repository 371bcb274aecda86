// The driver that merges the pointing devices into one position on the screen.
//
// A reader calls Update and then asks for the position and the buttons, which stay as they are until the next Update.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kPointerDriverProtocolGuid = Guid("C7A7030C-C3D8-45EE-BED9-5D9E76762953");

// A driver may report further codes, which mean the same as None.
enum class PointerButtons : UINT32 {
  None = 0,
  SecondaryHeld = 1,
  Released = 4,
  PrimaryHeld = 6,
  WheelUp = 7,
  WheelDown = 10,
};

enum class PointerMode : UINT32 { Hidden = 0, Shown = 2 };

// The one argument that the front end ever gives to Open.
inline constexpr UINT32 kAllPointingDevices = 3;

struct POINTER_DRIVER_PROTOCOL {
  static constexpr EFI_GUID kGuid = kPointerDriverProtocolGuid;
  using Self = POINTER_DRIVER_PROTOCOL;

  void* Reserved0;
  EFI_STATUS(EFIAPI* Update)(Self* self);
  // Positions lie within this area, in pixels; `right` and `bottom` are just outside it.
  EFI_STATUS(EFIAPI* SetRange)(Self* self, INT32 left, INT32 top, INT32 right, INT32 bottom);
  EFI_STATUS(EFIAPI* Resume)(Self* self);
  EFI_STATUS(EFIAPI* Pause)(Self* self);
  void* Reserved5;
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, INT32* x, INT32* y, INT32* z);
  void* Reserved7;
  EFI_STATUS(EFIAPI* Open)(Self* self, UINT32 devices);
  EFI_STATUS(EFIAPI* GetButtons)(Self* self, PointerButtons* buttons);
  void* Reserved10[2];
  EFI_STATUS(EFIAPI* Close)(Self* self);
  void* Reserved13[3];
  EFI_STATUS(EFIAPI* SetMode)(Self* self, PointerMode mode);
  void* Reserved17[2];
  BOOLEAN(EFIAPI* IsDragging)(Self* self);
  // Called once in each pass of the application's loop. It is given the caller's own object, not this interface.
  void(EFIAPI* OnLoopPass)(void* source);
};
static_assert(offsetof(POINTER_DRIVER_PROTOCOL, GetPosition) == 6 * 8 &&
              offsetof(POINTER_DRIVER_PROTOCOL, Close) == 12 * 8 &&
              offsetof(POINTER_DRIVER_PROTOCOL, SetMode) == 16 * 8 &&
              offsetof(POINTER_DRIVER_PROTOCOL, OnLoopPass) == 0xA0);

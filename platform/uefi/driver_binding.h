// How the firmware offers devices to a driver, and takes them away again.
#pragma once

#include "platform/uefi/device_path.h"

struct EFI_DRIVER_BINDING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("18A031AB-B443-4D1A-A5C0-0C09261E9F71");
  using Self = EFI_DRIVER_BINDING_PROTOCOL;

  EFI_STATUS(EFIAPI* Supported)(Self* self, EFI_HANDLE controller, const EFI_DEVICE_PATH_PROTOCOL* remaining_path);
  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_HANDLE controller, const EFI_DEVICE_PATH_PROTOCOL* remaining_path);
  EFI_STATUS(EFIAPI* Stop)(Self* self, EFI_HANDLE controller, UINTN child_count, const EFI_HANDLE* children);
  UINT32 Version;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverBindingHandle;
};
static_assert(sizeof(EFI_DRIVER_BINDING_PROTOCOL) == 48);

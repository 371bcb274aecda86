// How a driver tells the state of the controllers that it manages, and repairs them.
#pragma once

#include "platform/uefi/hii.h"

enum EFI_DRIVER_HEALTH_STATUS : UINT32 {
  EfiDriverHealthStatusHealthy,
  EfiDriverHealthStatusRepairRequired,
  EfiDriverHealthStatusConfigurationRequired,
  EfiDriverHealthStatusFailed,
  EfiDriverHealthStatusReconnectRequired,
  EfiDriverHealthStatusRebootRequired,
};

// A list of these ends with a null handle, and is the caller's to free.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  UINT64 MessageCode;
};
static_assert(sizeof(EFI_DRIVER_HEALTH_HII_MESSAGE) == 24);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2A534210-9280-41D8-AE79-CADA01A2B127");
  using Self = EFI_DRIVER_HEALTH_PROTOCOL;

  // Without a controller, the answer is for all of them together.
  EFI_STATUS(EFIAPI* GetHealthStatus)
  (Self* self, EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
   EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form);
  EFI_STATUS(EFIAPI* Repair)(Self* self, EFI_HANDLE controller, EFI_HANDLE child, void* progress_notify);
};

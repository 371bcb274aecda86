// What the front end offers the drivers that run before its POST flow does.
#pragma once

#include "platform/uefi/base.h"

struct POST_KEY_STATE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("42544F90-B0C2-42F2-884D-2769AE6599C5");

  // Polls the hot keys. EFI_NOT_READY while none has asked for anything.
  EFI_STATUS(EFIAPI* GetPostKeyState)(BOOLEAN* enter_setup, UINT32* boot_flow);
  EFI_STATUS(EFIAPI* StopPostKeyTimer)();
  void(EFIAPI* FreezeAllHddSecurity)();
};

// An event group, signalled when the POST screen is up and keys can be read.
inline constexpr EFI_GUID kConsoleInputReadyGroup = Guid("1BB13967-8B24-411B-9828-18D285A9CC4D");

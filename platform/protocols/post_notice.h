// The drivers that tell the user of a fault found during POST, and decide whether it needs an answer.
#pragma once

#include "platform/uefi/base.h"

struct POST_NOTICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3EBBF3E6-455B-4526-8645-AE5DF327FBCD");

  // Ask's other way of saying that the user wants setup.
  static constexpr EFI_STATUS kSetupRequested = 0x88000001;

  UINT8 Private0;
  UINT8 Pending;        // 1: a notice waits for an answer. A fast boot drops it.
  UINT8 PendingAlways;  // The same, and no boot drops it.
  EFI_STATUS(EFIAPI* Ask)(UINT8* enter_setup);
  void* Private1[2];
  void(EFIAPI* Show)();
};
static_assert(offsetof(POST_NOTICE_PROTOCOL, Ask) == 8 && offsetof(POST_NOTICE_PROTOCOL, Show) == 32);

struct POST_NOTICE_CHECK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("E9B69347-0A01-43BE-99C1-85C0E146D4E0");

  // EFI_SUCCESS when the notice applies.
  EFI_STATUS(EFIAPI* Check)(POST_NOTICE_PROTOCOL* notice);
};

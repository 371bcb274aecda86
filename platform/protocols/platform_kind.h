// Bytes that the board's early firmware leaves about the platform, among them its kind.
#pragma once

#include "platform/uefi/base.h"

// Its low four bits are the kind, bit 7 a flag of that kind.
inline constexpr UINT16 kPlatformKindOffset = 0x83B0;

struct PLATFORM_KIND_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("9851740C-22E0-440D-9090-EF2D71C251C9");

  EFI_STATUS(EFIAPI* ReadByte)(UINT16 offset, UINT8* value);
};
static_assert(sizeof(PLATFORM_KIND_PROTOCOL) == 8);

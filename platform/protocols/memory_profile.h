// The memory overclocking driver's profiles: which ready-made timing profiles the installed modules carry, which one
// is in use, and what it sets.
#pragma once

#include "platform/uefi/base.h"

// What GetProfileKinds answers: the profiles that the modules carry.
enum MemoryProfileKinds : UINT8 {
  kNoMemoryProfile = 0,
  kFirstMemoryProfileOnly = 1,
  kSecondMemoryProfileOnly = 2,
  kBothMemoryProfiles = 3,
};

// What GetCurrentProfile answers when no profile is applied.
inline constexpr UINT8 kNoCurrentMemoryProfile = 255;

struct MEMORY_PROFILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("20E28787-DF32-4BDA-B7E7-CBBDA3371EF8");

  UINT8(EFIAPI* GetProfileKinds)();
  // `index` counts the options as the setup offers them: the carried profiles in order, then "Disabled".
  EFI_STATUS(EFIAPI* ApplyProfile)(UINT8 index);
  // The applied profile as an index of ApplyProfile; kNoCurrentMemoryProfile when none is applied.
  UINT8(EFIAPI* GetCurrentProfile)();
  // What the applied profile sets, as one line; null when none is applied.
  const CHAR16* description;
};
static_assert(sizeof(MEMORY_PROFILE_PROTOCOL) == 32 && offsetof(MEMORY_PROFILE_PROTOCOL, description) == 24);

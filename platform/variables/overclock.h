// The memory and processor overclocking driver's settings. The easy page's tuning modes set two of them, and a change
// of either elsewhere makes that page's mode "Customized".
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr CHAR16 kOverclockSettingsName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
inline constexpr EFI_GUID kOverclockSettingsGuid = Guid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803");

struct OVERCLOCK_SETTINGS_VARIABLE {
  UINT8 unused_0[8];
  UINT8 performance_boost;  // The processor may raise its clocks beyond the rated ones.
  UINT8 unused_9[4];
  UINT8 power_saving;  // The processor keeps to a lower power limit.
  UINT8 unused_14[2];
};
static_assert(sizeof(OVERCLOCK_SETTINGS_VARIABLE) == 16 &&
              offsetof(OVERCLOCK_SETTINGS_VARIABLE, performance_boost) == 8 &&
              offsetof(OVERCLOCK_SETTINGS_VARIABLE, power_saving) == 13);

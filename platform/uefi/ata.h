// The little of the ATA command set that the front end needs.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT16 kAtaWordNotReported = 0xFFFF;

inline constexpr UINT16 kSataSettingsPreservation = 1 << 6;  // In `sata_features`.

// In `security_status`.
inline constexpr UINT16 kAtaSecuritySupported = 1 << 0;
inline constexpr UINT16 kAtaSecurityEnabled = 1 << 1;
inline constexpr UINT16 kAtaSecurityLocked = 1 << 2;
inline constexpr UINT16 kAtaSecurityFrozen = 1 << 3;
inline constexpr UINT16 kAtaSecurityTriesUsedUp = 1 << 4;

struct ATA_IDENTIFY_DATA {
  UINT16 unused_0[76];
  UINT16 sata_capabilities;
  UINT16 unused_77;
  UINT16 sata_features;
  UINT16 unused_79[49];
  UINT16 security_status;
  UINT16 unused_129[127];
};
static_assert(sizeof(ATA_IDENTIFY_DATA) == 512 && offsetof(ATA_IDENTIFY_DATA, security_status) == 2 * 128);

// A command, its feature, and the count that picks what the feature applies to.
inline constexpr UINT8 kAtaSetFeatures = 0xEF;
inline constexpr UINT8 kAtaDisableSataFeature = 0x90;
inline constexpr UINT16 kSataSettingsPreservationId = 6;

// What other drivers can learn of, and decide about, the password prompts. The GUIDs are installed for an instant.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kPasswordPromptBeginsGuid = Guid("073E7E01-2611-4E85-B896-A3B6767CBA00");
inline constexpr EFI_GUID kFullAccessGrantedGuid = Guid("541D5A75-95EE-43C7-9E5D-2394DC486249");
inline constexpr EFI_GUID kRestrictedAccessGrantedGuid = Guid("AB1404CA-4801-4208-98BF-30D521DAD4D3");
inline constexpr EFI_GUID kPasswordFailedGuid = Guid("D69240C0-DD40-4F2D-9863-4848DA6E615F");
inline constexpr EFI_GUID kPasswordPromptEndsGuid = Guid("B9B038B0-E2B6-4AAB-9435-4165ECFED032");

inline constexpr EFI_GUID kDrivePromptBeginsGuid = Guid("8E8D584A-6E32-44BF-B96E-1D2707C4EB5C");
inline constexpr EFI_GUID kDrivePromptEndsGuid = Guid("E22AF903-FD6F-4D22-94CE-F849C614C345");

// The fast-boot driver's policy.
struct POST_POLICY_DATA {
  static constexpr EFI_GUID kGuid = Guid("0302CB4F-AF05-4A16-99A9-31ADCF870890");

  UINT8 in_force;
  UINT8 unused[0x44];
  UINT8 check_password;  // 1 to ask for the power-on password all the same.
};
static_assert(offsetof(POST_POLICY_DATA, check_password) == 0x45);

// What the TPM's driver knows, for the setup's TPM page.
#pragma once

#include "platform/uefi/base.h"

struct TPM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7");

  UINT8 unused_0[3];
  UINT8 device_found;
  UINT8 support;
  UINT8 unused_5[3];
  UINT8 version;
  UINT8 state;
  UINT8 pending_operation;
  UINT8 owned;
  UINT8 active;
  UINT8 error;
  UINT8 physical_presence;
  UINT8 unused_15[4];
  UINT8 interface;
  UINT8 unused_20[3];
  UINT8 hash_algorithms;
  UINT8 supported_banks;  // A bit for each.
};
static_assert(offsetof(TPM_INFO_PROTOCOL, version) == 8 && offsetof(TPM_INFO_PROTOCOL, interface) == 19 &&
              offsetof(TPM_INFO_PROTOCOL, supported_banks) == 24);

// Its first byte has a bit for each PCR bank in use.
inline constexpr CHAR16 kPcrBitmapName[] = u"PCRBitmap";
inline constexpr EFI_GUID kPcrBitmapGuid = Guid("70FFF0FF-A543-45B9-8BE3-1BDB90412080");

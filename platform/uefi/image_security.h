// Secure boot: its key variables, and the signature lists that they hold.
#pragma once

#include "platform/uefi/base.h"

// Of "db", "dbx", "dbt" and "dbr".
inline constexpr EFI_GUID kImageSecurityDatabaseGuid = Guid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");

inline constexpr EFI_GUID kCertSha256Guid = Guid("C1C41626-504C-4092-ACA9-41F936934328");
inline constexpr EFI_GUID kCertRsa2048Guid = Guid("3C5766E8-269C-4E34-AA14-ED776E85B3B6");
inline constexpr EFI_GUID kCertRsa2048Sha1Guid = Guid("67F8444F-8743-48F1-A328-1EAAB8736080");
inline constexpr EFI_GUID kCertRsa2048Sha256Guid = Guid("E2B36190-879B-4A3D-AD8D-F2E7BBA32784");
inline constexpr EFI_GUID kCertX509Guid = Guid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072");
inline constexpr EFI_GUID kCertX509Sha256Guid = Guid("3BD2A492-96C0-4079-B420-FCF98EF103ED");
inline constexpr EFI_GUID kCertX509Sha384Guid = Guid("7076876E-80C2-4EE6-AAD2-28B349A6865B");
inline constexpr EFI_GUID kCertX509Sha512Guid = Guid("446DBF63-2502-4CDA-BCFA-2465D2B0FE9D");
inline constexpr EFI_GUID kCertExternalManagementGuid = Guid("452E8CED-DFFF-4B8C-AE01-5118862E682C");

// Followed by a header and by the signatures, each of which starts with the GUID of its owner.
struct EFI_SIGNATURE_LIST {
  EFI_GUID SignatureType;
  UINT32 SignatureListSize;  // With this record.
  UINT32 SignatureHeaderSize;
  UINT32 SignatureSize;
};
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28);

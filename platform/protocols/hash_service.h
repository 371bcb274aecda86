// The board's cryptography driver, of which only hashing is used.
#pragma once

#include <array>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kHashAlgorithmSha256Guid = Guid("51AA59DE-FDF2-4EA3-BC63-875FB7842EE9");

using Sha256Digest = std::array<UINT8, 32>;

struct HASH_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("5F87BA17-957D-433D-9E15-C0E7C8798899");

  void* unused[2];
  // One digest of `count` pieces of data.
  EFI_STATUS(EFIAPI* Hash)
  (HASH_SERVICE_PROTOCOL* self, const EFI_GUID* algorithm, UINTN count, const UINT8* const* pieces, const UINTN* sizes,
   UINT8* digest);
};

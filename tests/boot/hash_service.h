// A hash service whose digest is the data itself, folded to 32 bytes, so that a test can choose it.
#pragma once

#include <algorithm>

#include "platform/protocols/hash_service.h"
#include "platform/services.h"

inline EFI_STATUS EFIAPI FoldData(HASH_SERVICE_PROTOCOL*, const EFI_GUID* algorithm, UINTN count,
                                  const UINT8* const* pieces, const UINTN* sizes, UINT8* digest) {
  if (*algorithm != kHashAlgorithmSha256Guid || count != 1) return EFI_UNSUPPORTED;
  Sha256Digest folded{};
  for (size_t i = 0; i < sizes[0]; ++i) folded[i % folded.size()] ^= pieces[0][i];
  std::copy(folded.begin(), folded.end(), digest);
  return EFI_SUCCESS;
}

inline EFI_STATUS InstallHashService() {
  static HASH_SERVICE_PROTOCOL service{.Hash = FoldData};
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, &service);
}

// Putting HII packages and package lists together, and taking them apart.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

namespace sim {

// `content` behind a package header.
Buffer MakePackage(UINT8 type, Bytes content);

// The packages between a list header and an end package.
Buffer MakePackageList(const EFI_GUID& guid, const std::vector<Buffer>& packages);

// The packages before the end package, each with its header; nothing when one overruns the list.
std::optional<std::vector<Buffer>> SplitPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list);

inline const EFI_HII_PACKAGE_LIST_HEADER* AsPackageList(Bytes list) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
}

inline UINT8 PackageType(Bytes package) { return ReadAt<EFI_HII_PACKAGE_HEADER>(package)->Type; }
inline Bytes PackageContent(Bytes package) { return package.subspan(sizeof(EFI_HII_PACKAGE_HEADER)); }

}  // namespace sim

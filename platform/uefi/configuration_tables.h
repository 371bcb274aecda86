// The industry's tables among the system table's configuration tables.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kAcpi20TableGuid = Guid("8868E871-E4F1-11D3-BC22-0080C73C8881");
inline constexpr EFI_GUID kAcpi10TableGuid = Guid("EB9D2D30-2D88-11D3-9A16-0090273FC14D");
inline constexpr EFI_GUID kSmbiosTableGuid = Guid("EB9D2D31-2D88-11D3-9A16-0090273FC14D");

inline constexpr UINTN kAcpiRootPointerSize = 36;
inline constexpr UINTN kSmbiosEntryPointSize = 31;

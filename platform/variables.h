// Reading and writing UEFI variables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/system_table.h"

// The four usual sets of attributes: how long a variable lasts, and whether an operating system sees it.
inline constexpr UINT32 kVolatileBootTime = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr UINT32 kVolatileRuntime = kVolatileBootTime | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr UINT32 kStoredBootTime = kVolatileBootTime | EFI_VARIABLE_NON_VOLATILE;
inline constexpr UINT32 kStoredRuntime = kVolatileRuntime | EFI_VARIABLE_NON_VOLATILE;

// Reads the variable's bytes into `value`, and says why when it cannot.
EFI_STATUS ReadVariableInto(const CHAR16* name, const EFI_GUID& guid, Buffer& value, UINT32* attributes = nullptr);

// The variable's bytes, or nothing when it is absent or unreadable.
std::optional<Buffer> ReadVariable(const CHAR16* name, const EFI_GUID& guid, UINT32* attributes = nullptr);

// The variable as a T, or nothing when it is absent or shorter than that.
template <PlainData T>
std::optional<T> ReadVariableAs(const CHAR16* name, const EFI_GUID& guid) {
  const auto stored = ReadVariable(name, guid);
  return stored ? ReadAt<T>(*stored) : std::nullopt;
}

// Writing no bytes deletes the variable.
EFI_STATUS WriteVariable(const CHAR16* name, const EFI_GUID& guid, UINT32 attributes, Bytes value);
EFI_STATUS DeleteVariable(const CHAR16* name, const EFI_GUID& guid);

// The names of all variables under `guid`, in the firmware's order.
std::vector<std::u16string> ListVariables(const EFI_GUID& guid);

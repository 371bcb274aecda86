// Puts in place the variables that the front end expects to find when it starts: the languages, the default stores
// and, on the first power-on, the settings themselves. It must be dispatched before the front end.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// The free-form sections of this driver's file in which the build leaves the two default stores.
inline constexpr EFI_GUID kStandardDefaultsSectionGuid = Guid("3B8F60D4-1C27-4E95-A6D3-74E0B15C9F21");
inline constexpr EFI_GUID kManufacturingDefaultsSectionGuid = Guid("3B8F60D4-1C27-4E95-A6D3-74E0B15C9F22");

EFI_STATUS SettingsEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

// Protocols that are installed and removed again to tell other drivers what the setup does with its values.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID SAVE_EVENT_GUID = Guid("F7AE935C-E0CF-42C6-A634-E92D73AEB107");   // Before the first write.
inline constexpr EFI_GUID SAVED_EVENT_GUID = Guid("D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1");  // After the last.
inline constexpr EFI_GUID DISCARD_EVENT_GUID = Guid("AD138458-C1BF-4D2A-A806-6DFDA004024F");
inline constexpr EFI_GUID DEFAULTS_EVENT_GUID = Guid("855FBEB3-0535-4A69-9B6C-2A90E5739707");

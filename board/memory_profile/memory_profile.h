// A stand-in for the memory overclocking driver: the modules of the virtual board carry two timing profiles, of which
// none is applied at first. What the setup applies is kept for the following starts.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

struct MemoryProfileState {
  UINT8 kinds;    // MemoryProfileKinds
  UINT8 current;  // 0 or 1, or kNoCurrentMemoryProfile
};

// What the stand-in answers now; a test bench may change it.
MemoryProfileState& CurrentMemoryProfile();

EFI_STATUS MemoryProfileEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

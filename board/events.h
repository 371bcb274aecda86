// Event groups by which the boot manager tells the board's other drivers how far the power-on has come.
#pragma once

#include "platform/services.h"

namespace board {

// The system table's consoles reach the keyboards and the screen. Time to install further ways of input.
inline constexpr EFI_GUID kConsolesConnectedGroup = Guid("0D7C2B6E-53A4-4E0B-9B1F-6A2E8C41D701");

// All input is in place, so that whoever is notified may ask the user something and wait for the answer.
inline constexpr EFI_GUID kConsolesReadyGroup = Guid("0D7C2B6E-53A4-4E0B-9B1F-6A2E8C41D702");

inline void AnnounceConsoles() {
  SignalEventGroup(kConsolesConnectedGroup);
  SignalEventGroup(kConsolesReadyGroup);
}

}  // namespace board

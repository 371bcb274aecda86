// Starts the drivers of the board's devices.
#pragma once

namespace board {

// Enumerates PCI, ends the phase in which only the board's own code runs, and connects everything that is plugged in:
// the network controllers only while the firmware's network stack is enabled.
void ConnectDevices();

// Joins every keyboard, screen and terminal to the system table's consoles.
void ConnectConsoles();

}  // namespace board

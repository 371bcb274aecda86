// Carries the firmware's IPv4 through the PPPoE session that the Internet update brings up.
//
// The firmware's network stack speaks only Ethernet. This driver sits between each network device's simple network
// protocol and the managed network above it: while the published session record is active and names the device,
// IPv4 frames go out in the session's frames to the server and come back out of them, ARP is answered with the
// server's address, and the stack keeps to the session's MTU. Otherwise frames pass as they are.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS PppoeLinkEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

// A stand-in for the first, since withdrawn, IPv4 configuration driver: the protocol sits on every network device, as
// the update's fixed-address path looks for it to count the devices. This board configures addresses in another
// way, so the protocol is there to be found and does nothing.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS Ip4ConfigEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

// Paths that name a USB device by its class or its serial number, and not by the port that it is plugged into.
#pragma once

#include <vector>

#include "platform/bytes.h"

// The file systems on the devices that such a path stands for; none for any other path.
std::vector<EFI_HANDLE> FindUsbFileSystems(Bytes path);

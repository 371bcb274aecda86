// Names for devices, to show to the user.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"

// A short text such as "PCI(1F|2)\ATA(Pri,Ma)\", of at most 511 characters.
std::u16string DevicePathToString(Bytes path);

// What the driver that uses a disk calls it or, given `child`, that child of it.
std::optional<std::u16string> GetDiskControllerName(EFI_HANDLE controller, EFI_HANDLE child = nullptr,
                                                    bool* child_matched = nullptr);

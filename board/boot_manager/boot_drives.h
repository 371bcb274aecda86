// Finds the drives that can be booted without any boot option of their own: those with the default boot loader.
#pragma once

#include <string>
#include <vector>

#include "platform/device_path.h"

namespace board {

struct BootDrive {
  std::u16string name;  // Such as "SATA 1: QEMU HARDDISK".
  DevicePath loader;
};

// One entry for each drive, however many of its partitions have a loader. The board's settings give the order.
std::vector<BootDrive> FindBootDrives();

}  // namespace board

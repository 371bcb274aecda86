// Keeps one Boot#### option for each bootable drive.
//
// These options carry a mark, and no other option is ever touched. A new drive goes to the end of "BootOrder"; the
// option of a drive that is still there keeps its number, its place and whatever the user changed in it; the option of
// a drive that is gone is deleted. A power-on with the same drives writes nothing.
#pragma once

#include <span>

#include "board/boot_manager/boot_drives.h"

namespace board {

void KeepDriveOptions(std::span<const BootDrive> drives);

}  // namespace board

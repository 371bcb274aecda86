// What the boot pages read of the boot options, apart from the widgets' types, whose names the boot options share.
#pragma once

#include "platform/uefi/base.h"

// Device classes of a boot option, as the boot-order page shows them.
enum class BootDeviceClass : UINT8 { Floppy = 1, HardDisk = 2, Optical = 3, Usb = 5 };
// From the option's device path; a hard disk for an option that does not exist.
BootDeviceClass BootOptionDeviceClass(UINT16 option_number);

// The items of the boot menu, a legacy option counting once for each of its devices.
UINT16 BootMenuItemCount();

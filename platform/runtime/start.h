// How an image comes to life in the firmware. The build generates each image's _start from start.cpp.in.
#pragma once

#include "platform/uefi/system_table.h"

using ImageEntry = EFI_STATUS(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

// Runs the constructors of globals, then `entry`. Their destructors never run: an entry that fails cleans up itself.
EFI_STATUS RunImage(ImageEntry* entry, EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

// The ACPI table through which an operating system learns of the boot logo, so that it can keep it on the screen.
#pragma once

#include "platform/uefi/acpi.h"

// Our copy of the installed table, or null. It and the image that it points to are pool buffers.
inline EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE* gBootLogoTable = nullptr;
inline UINTN gBootLogoTableKey = 0;

// Records in the table that something has been drawn over the logo.
void ClearBootLogoDisplayed();

void RemoveBootLogoTable();

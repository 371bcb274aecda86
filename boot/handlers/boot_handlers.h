// The board's hook handlers around a boot. Each does nothing without the driver that it serves.
#pragma once

// Has the table service copy the ACPI and SMBIOS entry points into the legacy BIOS region.
void SearchIfeTableBeforeEfiBoot();
void NotifyVendorServiceBeforeEfiBoot();
// Starts the boot manager of the directory that the path service asks for, from each fixed disk that has it.
void FixWindowsBootManagerPath();
void NotifyVendorServiceAfterEfiBoot();

// Wipes the ACPI copy that a failed UEFI boot left, since the legacy BIOS places its own.
void ClearLegacyRegionBeforeLegacyBoot();
void DeleteLastBootVariable();
// Gives the legacy BIOS another attempt for each further device of the option that just returned.
void ProcessBbsBootCurrent();

#include "engine/graphics/boot_logo_table.h"

#include "platform/services.h"

void ClearBootLogoDisplayed() {
  if (!gBootLogoTable) return;
  gBootLogoTable->Header.Checksum += gBootLogoTable->Status;
  gBootLogoTable->Status = 0;

  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBootLogoTableKey))) return;
  acpi->InstallAcpiTable(acpi, gBootLogoTable, sizeof(*gBootLogoTable), &gBootLogoTableKey);
}

void RemoveBootLogoTable() {
  if (!gBootLogoTable) return;
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBootLogoTableKey))) return;
  gBS->FreePool(reinterpret_cast<void*>(gBootLogoTable->ImageAddress));
  gBS->FreePool(gBootLogoTable);
  gBootLogoTable = nullptr;
}

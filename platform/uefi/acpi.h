// Publishing ACPI tables, and the one table that describes the boot logo.
#pragma once

#include "platform/uefi/base.h"

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");

  // Installs a copy of the table.
  EFI_STATUS(EFIAPI* InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, const void* table, UINTN size, UINTN* key);
  EFI_STATUS(EFIAPI* UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, UINTN key);
};

struct EFI_ACPI_DESCRIPTION_HEADER {
  CHAR8 Signature[4];
  UINT32 Length;
  UINT8 Revision;
  UINT8 Checksum;  // Makes the bytes of the whole table sum to zero.
  CHAR8 OemId[6];
  CHAR8 OemTableId[8];
  UINT32 OemRevision;
  CHAR8 CreatorId[4];
  UINT32 CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

// "BGRT"
struct EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  UINT16 Version;
  UINT8 Status;  // 1 while the image is on the screen.
  UINT8 ImageType;
  UINT64 ImageAddress;
  UINT32 ImageOffsetX;
  UINT32 ImageOffsetY;
};
static_assert(sizeof(EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE) == 56);

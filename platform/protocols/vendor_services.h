// Optional drivers of the board that want a call at certain points. Only the members that we use are declared.
#pragma once

#include "platform/uefi/base.h"

struct VENDOR_HOTKEY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C7D5F90C-142D-4378-9CEA-50999C883913");

  void* unused;
  EFI_STATUS(EFIAPI* Poll)(VENDOR_HOTKEY_PROTOCOL* self, UINTN zero);
};

struct VENDOR_BOOT_NOTIFY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A33319B5-8EE1-45E0-8C9F-809F5B0902CC");

  void(EFIAPI* BeforeBoot)();
  void(EFIAPI* AfterBoot)();
};

struct BOOT_MANAGER_DIRECTORY {
  UINT8 valid;  // 1 when it is.
  CHAR16 name[100];
};
static_assert(sizeof(BOOT_MANAGER_DIRECTORY) == 202);

// Can redirect a boot to the boot manager in another directory under \EFI, such as a recovery system's.
struct BOOT_MANAGER_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("473A2909-ED0E-4A61-8792-DC3383C8C01A");

  void* unused;
  void(EFIAPI* SetupEntered)();
  BOOLEAN(EFIAPI* IsRequested)();
  void(EFIAPI* GetDirectory)(BOOT_MANAGER_DIRECTORY* directory);
};

struct LEGACY_TABLE_BLOCK {
  UINTN address;
  UINTN length;
};

// Copies tables into the legacy BIOS region, where older operating systems search for them.
struct VENDOR_TABLE_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("01FA319E-C36C-4F19-9D9D-D0290DBEE928");

  void* unused;
  EFI_STATUS(EFIAPI* Place)(const void* data, UINTN alignment, UINTN length, LEGACY_TABLE_BLOCK* placed);
};

// A reset that a driver wants carried out once the logo is up.
struct PENDING_RESET_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6CECD5BB-28B5-479A-9532-699B9A0912DE");

  BOOLEAN pending;
  UINT8 reset_type;
};

// The driver that speaks a drive's security commands, and the marks by which it and the front end take turns.
#pragma once

#include "platform/uefi/hii.h"

// On a handle whose drives can be unlocked now, and the front end's answer on the same handle once they had their turn.
inline constexpr EFI_GUID kDriveReadyGuid = Guid("AD77AE29-4C20-4FDD-8504-8176619B676A");
inline constexpr EFI_GUID HDD_SECURITY_PROTOCOL = Guid("1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376");

// Installed, or installed again, after each such turn.
inline constexpr EFI_GUID HDD_SECURITY_DONE_GUID = Guid("6DE538E4-E391-4881-806C-C8F966FBEE35");

inline constexpr size_t kDrivePasswordLength = 32;

enum class DrivePasswordKind : UINT16 { User, Master };
enum class DriveBus : UINT32 { Ide, Ahci, Other };

struct HDD_SECURITY_DEVICE;

// One on each drive's handle. Passwords are upper-case ASCII, padded with zeros.
struct DRIVE_SECURITY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F4F63529-281E-4040-A313-C1D6766384BE");
  using Self = DRIVE_SECURITY_PROTOCOL;

  EFI_STATUS(EFIAPI* ReturnSecurityStatus)(Self* self, UINT16* status);  // The bits are those of uefi/ata.h.
  EFI_STATUS(EFIAPI* SetPassword)(Self* self, DrivePasswordKind kind, const CHAR8* password, UINT16 revision);
  EFI_STATUS(EFIAPI* UnlockPassword)(Self* self, DrivePasswordKind kind, const CHAR8* password);
  EFI_STATUS(EFIAPI* DisablePassword)(Self* self, DrivePasswordKind kind, const CHAR8* password);
  EFI_STATUS(EFIAPI* FreezeLock)(Self* self);
  void* unused;
  EFI_STATUS(EFIAPI* ReturnPasswordFlags)(Self* self, UINT32* flags);
  void* device_record;
  DriveBus bus;
  // Set by the front end.
  UINT16* drive_count;
  HDD_SECURITY_DEVICE** drive_list;
};
static_assert(offsetof(DRIVE_SECURITY_PROTOCOL, bus) == 64 && offsetof(DRIVE_SECURITY_PROTOCOL, drive_list) == 80);

// The front end's record of a drive, which that driver can read.
struct HDD_SECURITY_DEVICE {
  DRIVE_SECURITY_PROTOCOL* Security;
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID ModelStringId;  // Both are 0 when the model is not known.
  EFI_STRING_ID NameStringId;
  BOOLEAN Locked;
  BOOLEAN UnlockedByMaster;
  BOOLEAN Prompted;
  CHAR8 Password[kDrivePasswordLength + 1];  // The one that unlocked it, until it is frozen.
  EFI_HANDLE Handle;
};
static_assert(offsetof(HDD_SECURITY_DEVICE, Password) == 23 && sizeof(HDD_SECURITY_DEVICE) == 64);

// The drives that can have a password.
#pragma once

#include <span>
#include <string_view>

#include "platform/protocols/drive_security.h"

// Brings the list up to date with the drives that are there, and keeps what is known of each. Good until the next call.
std::span<HDD_SECURITY_DEVICE> BuildHddSecurityDeviceList();

// From the list brought up to date; null when there is no such drive.
HDD_SECURITY_DEVICE* GetHddSecurityDevice(size_t index);

// EFI_ACCESS_DENIED for a wrong password.
EFI_STATUS UnlockHddDrive(std::u16string_view password, HDD_SECURITY_DEVICE& drive, DrivePasswordKind kind);

// An empty password removes the drive's. Fails for a drive that is locked.
EFI_STATUS ChangeDrivePassword(std::u16string_view password, HDD_SECURITY_DEVICE& drive, DrivePasswordKind kind);

inline bool gHddFrozen = false;

// Keeps whatever is booted from changing a drive's password until the next power-on.
void FreezeAllHddSecurity();

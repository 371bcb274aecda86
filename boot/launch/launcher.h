// Starting an operating system or another program, UEFI or legacy.
//
// Each function returns only when the program could not be started or has ended.
#pragma once

#include <span>
#include <string_view>

#include "platform/bytes.h"

// Signalled just before a UEFI image is started, and when any boot has come back.
inline constexpr EFI_GUID BEFORE_BOOT_GUID = Guid("3677770F-EFB2-43B2-B8AE-B302E9604882");
inline constexpr EFI_GUID AFTER_BOOT_GUID = Guid("8C12A959-70BC-4362-B437-B80514A1916E");

// Installed for as long as an item that the user picked is being booted.
inline constexpr EFI_GUID BOOT_OVERRIDE_MARK_GUID = Guid("C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E");

// Whether a failure to load or start is reported as an error status code.
enum class ReportErrors : bool { No, Yes };

// In a fast boot the fast-boot driver decides what is started, whatever the path.
EFI_STATUS LaunchLoadOption(Bytes path, Bytes optional_data, ReportErrors report);

// `remaining_order` is the boot order from this option on, which the legacy BIOS falls back on by itself; it is empty
// for an option that is booted out of turn.
EFI_STATUS BootOptionByNumber(UINT16 number, std::span<const UINT16> remaining_order = {});

// Boots an item of the boot menu (see FindBootItem).
EFI_STATUS BootOverrideItem(size_t index);

// Both try one volume after the other until the program succeeds.
EFI_STATUS BootFromFirmwareFile(const EFI_GUID& file);
EFI_STATUS BootFromFilePath(std::u16string_view path);

// The variables and event groups that UEFI itself defines for a boot manager.
#pragma once

#include "platform/uefi/base.h"

// Boot####, BootOrder, BootNext, BootCurrent, Timeout, PlatformLang, OsIndications and their like.
inline constexpr EFI_GUID kGlobalVariableGuid = Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");

inline constexpr UINT32 LOAD_OPTION_ACTIVE = 0x00000001;
inline constexpr UINT32 LOAD_OPTION_FORCE_RECONNECT = 0x00000002;
inline constexpr UINT32 LOAD_OPTION_HIDDEN = 0x00000008;
inline constexpr UINT32 LOAD_OPTION_CATEGORY = 0x00001F00;
inline constexpr UINT32 LOAD_OPTION_CATEGORY_BOOT = 0x00000000;
inline constexpr UINT32 LOAD_OPTION_CATEGORY_APP = 0x00000100;

inline constexpr UINT32 EFI_BOOT_OPTION_SUPPORT_KEY = 0x00000001;
inline constexpr UINT32 EFI_BOOT_OPTION_SUPPORT_APP = 0x00000002;
inline constexpr UINT32 EFI_BOOT_OPTION_SUPPORT_COUNT = 0x00000300;

inline constexpr UINT64 EFI_OS_INDICATIONS_BOOT_TO_FW_UI = 0x1;

// The loader that is started from a medium whose boot option names no file.
inline constexpr CHAR16 EFI_REMOVABLE_MEDIA_FILE_NAME[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

inline constexpr EFI_GUID kEndOfDxeEventGroupGuid = Guid("02CE967A-DD7E-4FFC-9EE7-810CF0470880");
inline constexpr EFI_GUID kReadyToBootEventGroupGuid = Guid("7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B");
inline constexpr EFI_GUID kLegacyBootEventGroupGuid = Guid("2A571201-4966-47F6-8B86-F31E41F32F10");
inline constexpr EFI_GUID kExitBootServicesEventGroupGuid = Guid("27ABF055-B1B8-4C26-8048-748F37BAA2DF");

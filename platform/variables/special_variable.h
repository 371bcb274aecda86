// How the board marks the controls that the front end repeats for each item of a list, or acts on itself.
#pragma once

#include "platform/uefi/ifr.h"

// The run-time list that a special control stands for.
enum class SpecialKind : UINT32 {
  None = 0,
  BootItems = 1,
  ExitActions = 2,
  Notify = 3,
  Languages = 5,
  BbsGroups = 7,
  Drives = 8,
  DriverFormsets = 14,
  DriverHealth = 16,
  ControllerHealth = 17,
  DriverOrder = 18,
};

inline constexpr UINT8 SPECIAL_FLAG_ACT_BY_KIND = 0x01;
inline constexpr UINT8 SPECIAL_FLAG_BOOT_FIRMWARE_FILE = 0x02;
inline constexpr UINT8 SPECIAL_FLAG_BOOT_FILE_PATHS = 0x04;
inline constexpr UINT8 SPECIAL_FLAG_NOTIFY_DRIVER = 0x08;

// A control whose condition tests a variable of this GUID is a special control. Drivers are handed this record.
struct SPECIAL_VARIABLE {
  EFI_GUID guid;
  CHAR16 file_paths[40];  // Separated by '|'.
  UINT8 flags;
  UINT8 unused[3];
  SpecialKind kind;
};
static_assert(sizeof(SPECIAL_VARIABLE) == 104);

// The question id under which SPECIAL_FLAG_NOTIFY_DRIVER tells a driver that its template is about to be repeated.
inline constexpr EFI_QUESTION_ID kExpandingTemplateQuestion = 0xFFFE;

// Progress and error codes, which a board shows on its POST display or writes to its log.
#pragma once

#include "platform/uefi/base.h"

using EFI_STATUS_CODE_TYPE = UINT32;
inline constexpr EFI_STATUS_CODE_TYPE EFI_PROGRESS_CODE = 0x00000001;
inline constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_CODE = 0x00000002;
inline constexpr EFI_STATUS_CODE_TYPE EFI_DEBUG_CODE = 0x00000003;
inline constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_MINOR = 0x40000000;
inline constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_MAJOR = 0x80000000;
inline constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_UNRECOVERED = 0x90000000;

// A value is a class and subclass (high word) and an operation (low word).
using EFI_STATUS_CODE_VALUE = UINT32;
inline constexpr EFI_STATUS_CODE_VALUE EFI_SOFTWARE_DXE_CORE = 0x03040000;
inline constexpr EFI_STATUS_CODE_VALUE EFI_SOFTWARE_DXE_BS_DRIVER = 0x03050000;

struct EFI_STATUS_CODE_DATA {
  UINT16 HeaderSize;
  UINT16 Size;
  EFI_GUID Type;
};
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D2B2B828-0826-48A7-B3DF-983C006024F0");

  EFI_STATUS(EFIAPI* ReportStatusCode)
  (EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, UINT32 instance, const EFI_GUID* caller,
   const EFI_STATUS_CODE_DATA* data);
};

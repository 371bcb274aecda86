// How a form browser and the drivers that own forms exchange settings: as configuration strings such as
// "GUID=...&NAME=...&PATH=...&OFFSET=0&WIDTH=2&VALUE=1234", and through callbacks.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/ifr.h"

// Results are pool buffers that the caller frees. `progress` points into the input: at its terminator after success,
// otherwise near the element that failed.
struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("587E72D7-CC50-4F79-8209-CA291FC1A10F");
  using Self = EFI_HII_CONFIG_ROUTING_PROTOCOL;

  EFI_STATUS(EFIAPI* ExtractConfig)(const Self* self, const CHAR16* request, const CHAR16** progress, CHAR16** results);
  EFI_STATUS(EFIAPI* ExportConfig)(const Self* self, CHAR16** results);
  EFI_STATUS(EFIAPI* RouteConfig)(const Self* self, const CHAR16* configuration, const CHAR16** progress);
  EFI_STATUS(EFIAPI* BlockToConfig)
  (const Self* self, const CHAR16* request, const UINT8* block, UINTN block_size, CHAR16** response,
   const CHAR16** progress);
  EFI_STATUS(EFIAPI* ConfigToBlock)
  (const Self* self, const CHAR16* response, UINT8* block, UINTN* block_size, const CHAR16** progress);
  EFI_STATUS(EFIAPI* GetAltConfig)
  (const Self* self, const CHAR16* response, const EFI_GUID* guid, const CHAR16* name,
   const EFI_DEVICE_PATH_PROTOCOL* path, const UINT16* default_id, CHAR16** result);
};
static_assert(sizeof(EFI_HII_CONFIG_ROUTING_PROTOCOL) == 48);

using EFI_BROWSER_ACTION = UINTN;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_SAFE = 0x1002;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_PLATFORM = 0x2000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_HARDWARE = 0x3000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_FIRMWARE = 0x4000;

using EFI_BROWSER_ACTION_REQUEST = UINTN;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RECONNECT = 8;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_QUESTION_APPLY = 9;

// On the driver handle that a package list with forms was registered for.
struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("330D4706-F2A0-4E4F-A369-B66FA8D54385");
  using Self = EFI_HII_CONFIG_ACCESS_PROTOCOL;

  EFI_STATUS(EFIAPI* ExtractConfig)(const Self* self, const CHAR16* request, const CHAR16** progress, CHAR16** results);
  EFI_STATUS(EFIAPI* RouteConfig)(const Self* self, const CHAR16* configuration, const CHAR16** progress);
  EFI_STATUS(EFIAPI* Callback)
  (const Self* self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, IfrType type, EFI_IFR_TYPE_VALUE* value,
   EFI_BROWSER_ACTION_REQUEST* request);
};
static_assert(sizeof(EFI_HII_CONFIG_ACCESS_PROTOCOL) == 24);

struct EFI_SCREEN_DESCRIPTOR {
  UINTN LeftColumn;
  UINTN RightColumn;
  UINTN TopRow;
  UINTN BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("B9D4C360-BCFB-4F9B-9298-53C136982258");
  using Self = EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS(EFIAPI* SendForm)
  (const Self* self, const EFI_HII_HANDLE* handles, UINTN handle_count, const EFI_GUID* formset, EFI_FORM_ID form,
   const EFI_SCREEN_DESCRIPTOR* screen, EFI_BROWSER_ACTION_REQUEST* request);
  EFI_STATUS(EFIAPI* BrowserCallback)
  (const Self* self, UINTN* size, CHAR16* data, BOOLEAN retrieve, const EFI_GUID* store_guid, const CHAR16* store_name);
};
static_assert(sizeof(EFI_FORM_BROWSER2_PROTOCOL) == 16);

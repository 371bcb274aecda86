// What the graphical setup offers other drivers while it runs: the setup's working copy of its variables (what the
// user edits, not what NVRAM holds), its message box and edit box, and the settings-profile page.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"
#include "platform/uefi/hii.h"

// A message of the setup's dialogs. Only the two string ids are read; `package` names the strings' package where a
// caller hands in a descriptor of its own.
struct MESSAGE_DESCRIPTOR {
  UINT16 reserved0;
  EFI_STRING_ID title;
  UINT32 reserved4;
  UINT64 package;  // All ones in the setup's own table.
  EFI_STRING_ID text;
  UINT8 reserved18[6];
};
static_assert(sizeof(MESSAGE_DESCRIPTOR) == 24 && offsetof(MESSAGE_DESCRIPTOR, package) == 8 &&
              offsetof(MESSAGE_DESCRIPTOR, text) == 16);

// The component that makes and reads the bytes of a settings profile; the profile page only moves them between it
// and the files. `mode` says what is asked of it: 1 to export, into a pool buffer that the page frees; 0 to import
// the bytes that the page read, which stay the page's.
using SETTINGS_PROFILE_CALLBACK = INT64(EFIAPI*)(UINT64 mode, UINTN* size, void** buffer);

// Filled by GetVariableTables: the engine's working cache and its list of variables.
struct SETUP_VARIABLE_TABLES {
  void* cache;
  const void* list;
};

// Installed and removed again each time the setup has read its variables, so that drivers waiting for the protocol
// below can act.
inline constexpr EFI_GUID SETUP_VARIABLES_READY_GUID = Guid("56A12F31-1AE8-47E8-AB28-4AAF6BDAA834");

struct SETUP_VARIABLE_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("451175CF-377B-4BBC-B0C3-F592C4920871");

  EFI_STATUS(EFIAPI* GetVariableTables)(SETUP_VARIABLE_TABLES* tables);
  // Writes variable `index` to its storage unless it is read-only, then refreshes its cache entry.
  EFI_STATUS(EFIAPI* WriteVariableByIndex)(UINT32 index, const void* buffer, UINTN size);
  // A new pool buffer with what the storage holds, which the caller frees; NULL and size 0 on failure.
  void*(EFIAPI* ReadVariableByIndex)(UINT32 index, UINTN* size);
  // The answer of the box, 255 when it could not be shown.
  UINT8(EFIAPI* ShowPackageMessageBox)(const MESSAGE_DESCRIPTOR* descriptor, UINT8 type);
  // The working copy itself: writes through it change what the user saves, without marking a change.
  EFI_STATUS(EFIAPI* GetSetupVariableBuffer)(const CHAR16* name, const EFI_GUID* guid, void** buffer, UINTN* size);
  // 0, or 1 ('+') and 2 ('-') while an edit box commits through those keys.
  UINT64(EFIAPI* GetEditStepKey)();
  EFI_STATUS(EFIAPI* Reserved6)();
  EFI_STATUS(EFIAPI* RunEditBoxDialog)
  (EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, CHAR16* buffer, UINTN maximum_length);
  EFI_STATUS(EFIAPI* LaunchSettingsProfiles)(SETTINGS_PROFILE_CALLBACK callback);
  void(EFIAPI* LoadOptimalDefaults)();
};
static_assert(offsetof(SETUP_VARIABLE_ACCESS_PROTOCOL, GetSetupVariableBuffer) == 32 &&
              offsetof(SETUP_VARIABLE_ACCESS_PROTOCOL, LoadOptimalDefaults) == 72);

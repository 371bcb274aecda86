// "Setup", the board's main settings variable. Its forms edit it; the front end reads the members named here.
// Unused bytes are kept as they are, so that a stored value survives a firmware update.
#pragma once

#include "platform/uefi/base.h"

inline constexpr CHAR16 kSetupVariableName[] = u"Setup";
inline constexpr EFI_GUID kSetupVariableGuid = Guid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");

enum class FastBootLevel : UINT8 { Normal = 0, Reduced = 1, Silent = 2 };  // Silent shows no POST notices.
enum class CsmMode : UINT8 { Auto = 0, Enabled = 1, Disabled = 2 };        // Legacy BIOS compatibility.
enum class BootDeviceFilter : UINT8 { UefiAndLegacy = 0, LegacyOnly = 1, UefiOnly = 2 };
enum class OptionRomPolicy : UINT8 { Ignore = 0, UefiOnly = 1, LegacyOnly = 2, LegacyFirst = 5, UefiFirst = 6 };
enum class TuningMode : UINT8 { PowerSaving = 0, Normal = 1, Optimal = 2, Customized = 3 };

// The value of `post_error` on which `wait_on_post_error` makes the POST ask the user.
inline constexpr UINT8 kPostErrorNeedsAnswer = 11;

inline constexpr size_t kPcrBankCount = 5;

struct SETUP_VARIABLE {
  UINT8 unused_0[4];

  UINT8 fast_boot;
  FastBootLevel fast_boot_level;
  UINT8 unused_6[3];

  // The TPM page. Loading defaults refreshes most of these from the TPM's driver.
  UINT8 tpm_support;
  UINT8 tpm_state;
  UINT8 tpm_pending_operation;
  UINT8 tpm_owned;
  UINT8 tpm_in_use;  // An operating system may have sealed keys to the present firmware.
  UINT8 tpm_active;
  UINT8 tpm_error;
  UINT8 tpm_version;
  UINT8 tpm_device_found;
  UINT8 tpm_not_responding;
  UINT8 tpm_physical_presence;
  UINT8 tpm_interface;
  UINT8 unused_21[4];
  UINT8 tpm_hash_algorithms;
  UINT8 unused_26[2];
  UINT8 pcr_banks_selected[kPcrBankCount];
  UINT8 pcr_banks_supported[kPcrBankCount];
  UINT8 unused_38[2];
  UINT8 tpm_memory_mapped;
  UINT8 unused_41[19];

  // Tuning. 0 leaves each to the processor and the memory modules.
  UINT8 cpu_ratio;
  UINT8 dram_frequency;
  UINT8 cpu_core_voltage;
  UINT8 soc_voltage;
  UINT8 dram_voltage;
  UINT8 spread_spectrum;
  // No longer asked: the overclocking driver's own store holds the boost and the power limit, which the tuning
  // modes set. The bytes keep their place so that stored settings keep theirs.
  UINT8 precision_boost;
  UINT8 package_power;
  // Advanced: the processor, the onboard devices and USB. 0 enables each.
  UINT8 svm_disabled;
  UINT8 onboard_lan_disabled;
  UINT8 hd_audio_disabled;
  UINT8 legacy_usb;  // 0 enabled, 1 disabled, 2 while a USB drive is attached.
  UINT8 xhci_handoff_disabled;
  // Boot: 0 turns NumLock on, the beep and the network boot off.
  UINT8 boot_numlock_off;
  UINT8 boot_beep;
  UINT8 lan_boot;
  UINT8 unused_76[277];

  UINT8 post_error;
  UINT8 wait_on_post_error;
  UINT8 unused_355[68];

  CsmMode csm_choice;  // What the user asked for.
  CsmMode csm_mode;    // What that comes to; never Auto.
  UINT8 unused_425[4];
  BootDeviceFilter boot_device_filter;
  OptionRomPolicy network_roms;
  OptionRomPolicy storage_roms;
  OptionRomPolicy video_roms;
  OptionRomPolicy other_roms;
  UINT8 unused_434[3];

  UINT8 start_in_easy_mode;
  TuningMode tuning_mode;
  UINT8 page_animation_off;
  UINT8 unused_440[2];
  UINT8 boot_menu_disabled;
  UINT8 unused_443[5];
  UINT8 show_setup_prompt;
  UINT8 unused_449[5];
  UINT8 hide_logo;  // The maker's logo inside the setup, not the boot logo.
  UINT8 unused_455;
};
static_assert(sizeof(SETUP_VARIABLE) == 456);
static_assert(offsetof(SETUP_VARIABLE, fast_boot) == 4 && offsetof(SETUP_VARIABLE, tpm_support) == 9);
static_assert(offsetof(SETUP_VARIABLE, tpm_in_use) == 13 && offsetof(SETUP_VARIABLE, tpm_not_responding) == 18);
static_assert(offsetof(SETUP_VARIABLE, tpm_hash_algorithms) == 25 &&
              offsetof(SETUP_VARIABLE, pcr_banks_selected) == 28);
static_assert(offsetof(SETUP_VARIABLE, tpm_memory_mapped) == 40 && offsetof(SETUP_VARIABLE, post_error) == 353);
static_assert(offsetof(SETUP_VARIABLE, cpu_ratio) == 60 && offsetof(SETUP_VARIABLE, lan_boot) == 75);
static_assert(offsetof(SETUP_VARIABLE, csm_choice) == 423 && offsetof(SETUP_VARIABLE, boot_device_filter) == 429);
static_assert(offsetof(SETUP_VARIABLE, start_in_easy_mode) == 437 &&
              offsetof(SETUP_VARIABLE, boot_menu_disabled) == 442);
static_assert(offsetof(SETUP_VARIABLE, show_setup_prompt) == 448 && offsetof(SETUP_VARIABLE, hide_logo) == 454);

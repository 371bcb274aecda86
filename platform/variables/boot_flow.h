// "BootFlow": how this power-on is to end. The board, the hot keys and the operating system can each ask for one.
#pragma once

#include "platform/uefi/base.h"

enum class BootFlow : UINT32 {
  Normal = 0,
  SetupOnly = 1,  // Every exit from setup leads back into it.
  OpenClass64Page = 2,
  FirmwareUi = 4,    // The operating system asked for setup.
  KeepRetrying = 5,  // No timeout, and setup only on request, however often booting fails.
  BootMenu = 6,
  FastBoot = 7,
  OpenClass121Page = 9,
  HotKeyOption = 0xA,
  ShowBitmap = 0xB,
  OemHotKey = 0x1005,
  FlashUpdate = 0xA001,
  OpenMainPage = 0xA002,
};

// Volatile, and hidden from operating systems.
inline constexpr CHAR16 kBootFlowName[] = u"BootFlow";
inline constexpr EFI_GUID kBootFlowGuid = Guid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64");

// The TPM's driver overrides "BootFlow" with this one, unless it is Normal.
inline constexpr CHAR16 kTpmBootFlowName[] = u"TPMBootFlow";
inline constexpr EFI_GUID kTpmBootFlowGuid = Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D");

// One byte: 1 asks for the flash updater, which clears it.
inline constexpr CHAR16 kEnterUpdateName[] = u"EnterQyUpdate";
inline constexpr EFI_GUID kEnterUpdateGuid = Guid("96569704-FCF8-4D11-9972-95C0E1FF65B7");

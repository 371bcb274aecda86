// Pointing devices: mice report movement, tablets and touch screens a position.
#pragma once

#include "platform/uefi/base.h"

struct EFI_SIMPLE_POINTER_STATE {
  INT32 RelativeMovementX;
  INT32 RelativeMovementY;
  INT32 RelativeMovementZ;
  BOOLEAN LeftButton;
  BOOLEAN RightButton;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_STATE) == 16);

struct EFI_SIMPLE_POINTER_MODE {
  UINT64 ResolutionX;  // Counts to a millimetre; 0 for a missing axis.
  UINT64 ResolutionY;
  UINT64 ResolutionZ;
  BOOLEAN LeftButton;
  BOOLEAN RightButton;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_MODE) == 32);

struct EFI_SIMPLE_POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("31878C87-0B75-11D5-9A4F-0090273FC14D");

  EFI_STATUS(EFIAPI* Reset)(EFI_SIMPLE_POINTER_PROTOCOL* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* GetState)(EFI_SIMPLE_POINTER_PROTOCOL* self, EFI_SIMPLE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_SIMPLE_POINTER_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_PROTOCOL) == 32);

inline constexpr UINT32 EFI_ABSP_TouchActive = 0x1;
inline constexpr UINT32 EFI_ABS_AltActive = 0x2;

struct EFI_ABSOLUTE_POINTER_STATE {
  UINT64 CurrentX;
  UINT64 CurrentY;
  UINT64 CurrentZ;
  UINT32 ActiveButtons;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_STATE) == 32);

inline constexpr UINT32 EFI_ABSP_SupportsAltActive = 0x1;
inline constexpr UINT32 EFI_ABSP_SupportsPressureAsZ = 0x2;

struct EFI_ABSOLUTE_POINTER_MODE {
  UINT64 AbsoluteMinX;
  UINT64 AbsoluteMinY;
  UINT64 AbsoluteMinZ;
  UINT64 AbsoluteMaxX;
  UINT64 AbsoluteMaxY;
  UINT64 AbsoluteMaxZ;
  UINT32 Attributes;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_MODE) == 56);

struct EFI_ABSOLUTE_POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8D59D32B-C655-4AE9-9B15-F25904992A43");

  EFI_STATUS(EFIAPI* Reset)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* GetState)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, EFI_ABSOLUTE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_ABSOLUTE_POINTER_MODE* Mode;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_PROTOCOL) == 32);

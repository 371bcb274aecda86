// The firmware's openers of packed sections: the decompress protocol for standard compression, and one extraction
// protocol for each kind of GUID-defined section, installed under that section's definition GUID.
#pragma once

#include "platform/uefi/base.h"

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D8117CFE-94A6-11D4-9A3A-0090273FC14D");
  using Self = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS(EFIAPI* GetInfo)
  (Self* self, const void* source, UINT32 source_size, UINT32* destination_size, UINT32* scratch_size);
  EFI_STATUS(EFIAPI* Decompress)
  (Self* self, const void* source, UINT32 source_size, void* destination, UINT32 destination_size, void* scratch,
   UINT32 scratch_size);
};
static_assert(sizeof(EFI_DECOMPRESS_PROTOCOL) == 16);

// `input` is the whole section, header included. The output is a pool buffer that the caller frees.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  using Self = EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL;

  EFI_STATUS(EFIAPI* ExtractSection)
  (Self* self, const void* input, void** output, UINTN* output_size, UINT32* authentication_status);
};
static_assert(sizeof(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL) == 8);

// Definition GUIDs of the sections that the firmware's extraction protocols open.
inline constexpr EFI_GUID kLzmaSectionGuid = Guid("EE4E5898-3914-4259-9D6E-DC7BD79403CF");
inline constexpr EFI_GUID kLzmaX86SectionGuid = Guid("D42AE6BD-1352-4BFB-909A-CA72A6EAE889");
inline constexpr EFI_GUID kTianoSectionGuid = Guid("A31280AD-481E-41B6-95E8-127F4C984779");
inline constexpr EFI_GUID kBrotliSectionGuid = Guid("3D532050-5CDA-4FD0-879E-0F7F630D5AFB");
inline constexpr EFI_GUID kCrc32SectionGuid = Guid("FC1BCDB0-7D31-49AA-936A-A4600D9DD083");

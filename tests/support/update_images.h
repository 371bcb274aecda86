// Update images for tests, built from volumes, files and sections, and stand-ins for the firmware's openers of packed
// sections.
//
//   const Buffer image = MakeVolume({MakeFile(kName, {MakeSection(EFI_SECTION_PE32, driver)})});
//   InstallLzmaExtraction();
#pragma once

#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume.h"

enum class HeaderForm { Small, Large };

// A section and its header; sections of a stream are joined 4-byte aligned.
Buffer MakeSection(EFI_SECTION_TYPE type, Bytes data, HeaderForm form = HeaderForm::Small);
Buffer JoinSections(const std::vector<Buffer>& sections);

Buffer MakeCompressionSection(uint8_t compression_type, Bytes data, uint32_t unpacked_length = 0);
Buffer MakeGuidDefinedSection(const EFI_GUID& definition, Bytes data);
// Standard compression as the stand-in decompress protocol reads it: the sizes to report, then the data.
Buffer StandInCompressed(Bytes data, uint32_t scratch_size = 16);

// A file holding the joined sections.
Buffer MakeFile(const EFI_GUID& name, const std::vector<Buffer>& sections,
                EFI_FV_FILETYPE type = EFI_FV_FILETYPE_DRIVER, HeaderForm form = HeaderForm::Small);

struct VolumeLayout {
  uint16_t header_length = 72;
  uint32_t extended_header_size = 0;  // 0: none.
  size_t erased_tail = 64;            // Room after the last file, as a volume has.
};

Buffer MakeVolume(const std::vector<Buffer>& files, const VolumeLayout& layout = {});

// The update file around a firmware image: FLASH_CAPSULE_HEADER with the file's length, and the image after it.
Buffer MakeUpdateFile(Bytes image);

// A section stream whose PE32 section holds "driver packed with LZMA", packed in the "alone" layout as the board's
// flash image is; written by the build.
Buffer LzmaFixture();
inline constexpr char kLzmaFixtureDriver[] = "driver packed with LZMA";

// The section sizes of a whole section at `section`.
Bytes SectionAt(const void* section);

struct OpenerCalls {
  size_t decompressions = 0;
  size_t extractions = 0;
};

// Installs the decompress protocol (for StandInCompressed data) and the LZMA extraction protocol, which unpacks with
// the product's own decoder.
void InstallDecompress();
void InstallLzmaExtraction();
const OpenerCalls& OpenerCallCounts();

#include "update/image_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/protocols/flash.h"
#include "platform/services.h"
#include "platform/uefi/section_extraction.h"
#include "tests/sim/firmware.h"
#include "tests/support/update_images.h"

namespace {

constexpr EFI_GUID kDriver = Guid("0F0E0D0C-0B0A-0908-0706-050403020100");
constexpr EFI_GUID kOther = Guid("AAAAAAAA-0000-0000-0000-000000000001");
constexpr EFI_GUID kUnknownSection = Guid("BBBBBBBB-0000-0000-0000-000000000002");
constexpr EFI_GUID kProductDriverFile = Guid("0A7A81EF-4F92-4F6A-85CD-F22886FE3843");
constexpr char kMarker[] = "the flash driver";

Bytes Text(const char* text) { return {reinterpret_cast<const uint8_t*>(text), std::strlen(text)}; }

Buffer Pe32(const char* text = kMarker, HeaderForm form = HeaderForm::Small) {
  return MakeSection(EFI_SECTION_PE32, Text(text), form);
}

Buffer Raw(size_t size = 10) { return MakeSection(EFI_SECTION_RAW, Buffer(size, 0x5A)); }

Buffer VolumeSection(Bytes volume) { return MakeSection(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume); }

// An image whose one volume holds a file of another name and then the driver file with these sections.
Buffer ImageWith(const std::vector<Buffer>& sections, const VolumeLayout& layout = {}) {
  return MakeVolume({MakeFile(kOther, {Raw()}), MakeFile(kDriver, sections)}, layout);
}

size_t AlignedSize(const Buffer& file) { return (file.size() + 7) / 8 * 8; }

std::string SectionText(Bytes section) {
  const Bytes data = SectionData(section);
  return {data.begin(), data.end()};
}

std::string Failure(EFI_STATUS status) { return "error " + std::to_string(status & ~kErrorBit); }
std::string Found(const char* text = kMarker) { return text; }

// The text in the PE32 section of the driver file, or the failure.
std::string DriverIn(Bytes image) {
  Bytes section;
  const EFI_STATUS status = FindSectionInImage(image, &kDriver, EFI_SECTION_PE32, &section);
  return EFI_ERROR(status) ? Failure(status) : SectionText(section);
}

class ImageSearch : public testing::Test {
 protected:
  ImageSearch() {
    InstallDecompress();
    InstallLzmaExtraction();
  }

  sim::Firmware firmware;
};

TEST_F(ImageSearch, FindsTheDriverInEachEncodingOfSectionsFilesAndVolumes) {
  const Buffer lzma = LzmaFixture();
  ASSERT_FALSE(lzma.empty());
  const Buffer inner = ImageWith({Pe32()});
  const struct {
    const char* encoding;
    Buffer image;
    const char* driver;
  } cases[] = {
      {"plain", ImageWith({Raw(), Pe32()}), kMarker},
      {"8-byte section header", ImageWith({Raw(), Pe32(kMarker, HeaderForm::Large)}), kMarker},
      {"large file", MakeVolume({MakeFile(kDriver, {Pe32()}, EFI_FV_FILETYPE_DRIVER, HeaderForm::Large)}), kMarker},
      {"extended volume header", ImageWith({Pe32()}, {.extended_header_size = 20}), kMarker},
      {"longer volume header", ImageWith({Pe32()}, {.header_length = 88}), kMarker},
      {"not compressed", ImageWith({MakeCompressionSection(0, JoinSections({Raw(), Pe32()}))}), kMarker},
      {"standard compression", ImageWith({MakeCompressionSection(1, StandInCompressed(Pe32()))}), kMarker},
      {"LZMA compression", ImageWith({MakeCompressionSection(2, lzma)}), kLzmaFixtureDriver},
      {"LZMA extraction", ImageWith({MakeGuidDefinedSection(kLzmaSectionGuid, lzma)}), kLzmaFixtureDriver},
      {"volume image file",
       MakeVolume({MakeFile(kOther, {Raw()}),
                   MakeFile(kOther, {VolumeSection(MakeVolume({}))}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE),
                   MakeFile(kOther, {VolumeSection(MakeVolume({})), VolumeSection(inner)},
                            EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE)}),
       kMarker},
      {"second volume of the image", ByteWriter().Append(MakeVolume({})).Append(Buffer(4096, 0)).Append(inner).Finish(),
       kMarker},
  };
  for (const auto& [encoding, image, driver] : cases) EXPECT_EQ(DriverIn(image), Found(driver)) << encoding;
}

TEST_F(ImageSearch, LooksForVolumesOnlyAt4KiBStepsAndRightAfterAVolume) {
  const Buffer volume = ImageWith({Pe32()});
  for (const size_t offset : {size_t{0}, size_t{4096}, size_t{8192}}) {
    EXPECT_EQ(DriverIn(ByteWriter().Append(Buffer(offset, 0)).Append(volume).Finish()), Found()) << offset;
  }
  EXPECT_EQ(DriverIn(ByteWriter().Append(Buffer(2048, 0)).Append(volume).Finish()), Failure(EFI_NOT_FOUND));
  // Right after a volume of an odd length.
  const Buffer odd = MakeVolume({}, {.erased_tail = 100});
  EXPECT_EQ(DriverIn(ByteWriter().Append(odd).Append(volume).Finish()), Found());
}

TEST_F(ImageSearch, ErasedSpaceEndsAVolumeAndAllOnesEndsASectionStream) {
  const Buffer after_erased = MakeVolume({MakeFile(kOther, {Raw()}), Buffer(24, 0xFF), MakeFile(kDriver, {Pe32()})});
  EXPECT_EQ(DriverIn(after_erased), Failure(EFI_NOT_FOUND));
  const Buffer stream = ByteWriter().Append(Raw(8)).U32(0xFFFFFFFF).Append(Pe32()).Finish();
  Bytes section;
  EXPECT_EQ(FindSectionInImage(stream, nullptr, EFI_SECTION_PE32, &section), EFI_NOT_FOUND);
  EXPECT_EQ(FindSectionInImage(JoinSections({Raw(8), Pe32()}), nullptr, EFI_SECTION_PE32, &section), EFI_SUCCESS);
}

TEST_F(ImageSearch, OpensOnlyKnownExtractionSectionsAndGoesOnPastTheRest) {
  static size_t unknown_calls = 0;
  static EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL unknown{
      [](EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void*, void**, UINTN*, UINT32*) EFIAPI -> EFI_STATUS {
        ++unknown_calls;
        return EFI_SUCCESS;
      }};
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(InstallProtocol(handle, &unknown, kUnknownSection), EFI_SUCCESS);
  // A known GUID whose protocol has no interface, one that is not installed, and one that the image does not name.
  ASSERT_EQ(InstallProtocol<void>(handle, nullptr, kTianoSectionGuid), EFI_SUCCESS);

  const Buffer image = ImageWith({MakeGuidDefinedSection(kUnknownSection, Pe32("inside the unknown")),
                                  MakeGuidDefinedSection(kTianoSectionGuid, Pe32("no interface")),
                                  MakeGuidDefinedSection(kBrotliSectionGuid, Pe32("not installed")),
                                  MakeCompressionSection(1, Buffer(3, 0)),  // GetInfo fails.
                                  Pe32()});
  EXPECT_EQ(DriverIn(image), Found());
  EXPECT_EQ(unknown_calls, 0u);
}

// Each extraction may unpack much before it fails; one search asks for a bounded number of them and goes on past the
// rest.
TEST_F(ImageSearch, AsksForABoundedNumberOfExtractions) {
  const Buffer damaged = [] {
    Buffer lzma = LzmaFixture();
    lzma.resize(lzma.size() / 2);
    return MakeGuidDefinedSection(kLzmaSectionGuid, lzma);
  }();
  std::vector<Buffer> sections(100, damaged);
  sections.push_back(Pe32());
  const size_t before = OpenerCallCounts().extractions;
  EXPECT_EQ(DriverIn(ImageWith(sections)), Found());
  EXPECT_EQ(OpenerCallCounts().extractions - before, 16u);
}

TEST_F(ImageSearch, AnOpenedExtractionSectionIsTheWholeAnswer) {
  const Buffer image = ImageWith({MakeGuidDefinedSection(kLzmaSectionGuid, LzmaFixture()), Pe32()});
  Bytes section;
  EXPECT_EQ(FindSectionInImage(image, &kDriver, EFI_SECTION_FREEFORM_SUBTYPE_GUID, &section), EFI_NOT_FOUND);
  EXPECT_EQ(DriverIn(image), Found(kLzmaFixtureDriver));
}

TEST_F(ImageSearch, OnlyTheFirstFileOfTheNameIsSearched) {
  const Buffer image = MakeVolume({MakeFile(kDriver, {Raw()}), MakeFile(kDriver, {Pe32()})});
  EXPECT_EQ(DriverIn(image), Failure(EFI_NOT_FOUND));
  const Buffer raw = MakeVolume({MakeFile(kDriver, {Pe32()}, EFI_FV_FILETYPE_RAW)});
  EXPECT_EQ(DriverIn(raw), Failure(EFI_NOT_FOUND));
  Bytes file;
  EXPECT_EQ(FindFfsFileInImage(raw, kDriver, &file), EFI_SUCCESS);
  EXPECT_EQ(file.size(), 24 + Pe32().size());
}

TEST_F(ImageSearch, ShortLzmaDataIsAnInvalidParameter) {
  Bytes section;
  const Buffer short_data = MakeCompressionSection(2, Buffer(13, 0));
  EXPECT_EQ(ExtractCompressedSection(short_data, EFI_SECTION_PE32, &section), EFI_INVALID_PARAMETER);
  const Buffer damaged = [] {
    Buffer lzma = LzmaFixture();
    lzma.resize(lzma.size() / 2);
    return MakeCompressionSection(2, lzma);
  }();
  EXPECT_EQ(ExtractCompressedSection(damaged, EFI_SECTION_PE32, &section), EFI_VOLUME_CORRUPTED);
}

// Each size that is 0, below its header or past its container ends that walk, and the search comes back.
TEST_F(ImageSearch, MalformedSizesEndTheWalkWithinTheBuffer) {
  const Buffer good = ImageWith({Pe32()});
  const auto patched = [&](size_t offset, Bytes value, Buffer image) {
    CopyBytes(MutableBytes(image).subspan(offset), value);
    return image;
  };
  const size_t driver_file = 72 + AlignedSize(MakeFile(kOther, {Raw()}));
  const size_t section = driver_file + 24;
  const struct {
    const char* what;
    Buffer image;
  } cases[] = {
      {"volume length 0", patched(32, BytesOf(uint64_t{0}), good)},
      {"volume length below its header", patched(32, BytesOf(uint64_t{71}), good)},
      {"volume length past the image", patched(32, BytesOf(uint64_t{good.size() + 1}), good)},
      {"header length below the fixed header", patched(48, BytesOf(uint16_t{56}), good)},
      {"header length past the volume", patched(48, BytesOf(uint16_t{0xFFF8}), good)},
      {"extended header past the volume", patched(52, BytesOf(uint16_t{0xFFF0}), good)},
      {"file size 0", patched(driver_file + 20, Buffer{0, 0, 0}, good)},
      {"file size below its header", patched(driver_file + 20, Buffer{23, 0, 0}, good)},
      {"file size past the volume", patched(driver_file + 20, Buffer{0xF0, 0xFF, 0}, good)},
      {"large file size below its header", patched(driver_file + 19, Buffer{1, 0, 0, 0, 0xF8, 31, 0, 0, 0}, good)},
      {"section size 0", patched(section, Buffer{0, 0, 0}, good)},
      {"section size below its header", patched(section, Buffer{3, 0, 0}, good)},
      {"section size past the file", patched(section, Buffer{0xF0, 0xFF, 0}, good)},
      {"large section size below its header", ImageWith({ByteWriter().U32(0x10FFFFFF).U32(7).Finish()})},
      {"truncated", Buffer(good.begin(), good.end() - 80)},
  };
  ASSERT_EQ(DriverIn(good), Found());
  for (const auto& [what, image] : cases) EXPECT_EQ(DriverIn(image), Failure(EFI_NOT_FOUND)) << what;
}

TEST_F(ImageSearch, NestingIsLimitedToEightLevels) {
  // Sections that are not compressed, each the only one in the last.
  const auto nested = [](size_t levels, const Buffer& inside) {
    constexpr size_t kHeader = 9;
    ByteWriter stream;
    for (size_t i = 0; i < levels; ++i) {
      stream.U32(static_cast<uint32_t>(kHeader * (levels - i) + inside.size()) | EFI_SECTION_COMPRESSION << 24);
      stream.U32(0).U8(0);
    }
    return stream.Append(inside).Finish();
  };
  Bytes section;
  EXPECT_EQ(FindSectionInImage(nested(8, Pe32()), nullptr, EFI_SECTION_PE32, &section), EFI_SUCCESS);
  EXPECT_EQ(FindSectionInImage(nested(9, Pe32()), nullptr, EFI_SECTION_PE32, &section), EFI_NOT_FOUND);
  EXPECT_EQ(FindSectionInImage(nested(100000, Pe32()), nullptr, EFI_SECTION_PE32, &section), EFI_NOT_FOUND);

  Buffer volume = ImageWith({Pe32()});
  for (size_t i = 0; i < 8; ++i) {
    volume = MakeVolume({MakeFile(kOther, {VolumeSection(volume)}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE)});
  }
  EXPECT_EQ(DriverIn(volume), Found());
  volume = MakeVolume({MakeFile(kOther, {VolumeSection(volume)}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE)});
  EXPECT_EQ(DriverIn(volume), Failure(EFI_NOT_FOUND));
}

TEST_F(ImageSearch, ClaimedUnpackedSizesAreBoundedBeforeAnythingIsAllocated) {
  const Buffer lzma_header = ByteWriter().U8(0x5D).U32(1u << 26).U64(0xFFFFFFFF).U8(0).Finish();
  const Buffer lzma_over = ByteWriter().U8(0x5D).U32(1u << 26).U64((32u << 20) + 1).U8(0).Finish();
  const Buffer zero = ByteWriter().U8(0x5D).U32(1u << 16).U64(0).U8(0).Finish();
  const Buffer claims_a_gigabyte = ByteWriter().U32(1u << 30).U32(16).Finish();
  const Buffer claims_scratch = ByteWriter().U32(4).U32(1u << 30).U32(0).Finish();
  const size_t blocks = firmware.PoolBlocks();
  const size_t decompressions = OpenerCallCounts().decompressions;
  Bytes section;
  for (const Buffer& data : {lzma_header, lzma_over, zero}) {
    EXPECT_EQ(ExtractCompressedSection(MakeCompressionSection(2, data), EFI_SECTION_PE32, &section),
              EFI_OUT_OF_RESOURCES);
  }
  for (const Buffer& data : {claims_a_gigabyte, claims_scratch}) {
    EXPECT_EQ(ExtractCompressedSection(MakeCompressionSection(1, data), EFI_SECTION_PE32, &section),
              EFI_OUT_OF_RESOURCES);
  }
  EXPECT_EQ(OpenerCallCounts().decompressions, decompressions);
  EXPECT_EQ(firmware.PoolBlocks(), blocks);
}

TEST_F(ImageSearch, KeepsOnlyTheUnpackedBufferThatHoldsTheResult) {
  const Buffer lzma = LzmaFixture();
  const size_t blocks = firmware.PoolBlocks();
  EXPECT_EQ(DriverIn(ImageWith({MakeCompressionSection(2, lzma), MakeGuidDefinedSection(kLzmaSectionGuid, lzma)})),
            Found(kLzmaFixtureDriver));
  EXPECT_EQ(firmware.PoolBlocks(), blocks + 1);
  Bytes section;
  EXPECT_EQ(FindSectionInImage(
                ImageWith({MakeCompressionSection(2, lzma), MakeCompressionSection(1, StandInCompressed(Raw()))}),
                &kDriver, EFI_SECTION_DXE_DEPEX, &section),
            EFI_NOT_FOUND);
  EXPECT_EQ(firmware.PoolBlocks(), blocks + 1);
}

TEST_F(ImageSearch, FindsTheProductsDriverInTheBoardsFlashImage) {
  std::ifstream file(BUILD_DIR "/firmware/code.fd", std::ios::binary);
  const Buffer flash{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(flash.empty());
  Bytes section;
  ASSERT_EQ(FindSectionInImage(flash, &kProductDriverFile, EFI_SECTION_PE32, &section), EFI_SUCCESS);
  EXPECT_EQ(ReadAt<uint16_t>(SectionData(section)), uint16_t{0x5A4D});  // "MZ"
  EXPECT_EQ(OpenerCallCounts().extractions, 1u);
}

}  // namespace

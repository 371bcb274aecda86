/*
 * Checks the image cache and the decoder beneath it with sample files from the fuzz corpus.
 * Pictures enter the cache as a resource file, as an entry of a package, by file name or as raw
 * pixels, and the tests compare the returned pointers: an equal pointer means the same cached
 * bitmap. The simulated machine or firmware is created before the cache is asked, since it
 * supplies the files and protocols that the cache reads from. The decoder tests need no machine
 * and work on bytes, many of them damaged on purpose.
 */
#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>

#include <fstream>

#include "platform/bmp.h"
#include "platform/protocols/image_resource.h"
#include "resources/images.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/images/image_decoder.h"

namespace {

// Those in image/ are 17 x 9 pixels, red on the left and blue on the right.
Buffer Sample(const std::string& name) {
  std::ifstream file(SOURCE_DIR "/tests/fuzz/corpus/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), {}};
}

bool IsRedAndBlue(const SkBitmap* bitmap) {
  // Up to 7 steps of difference are accepted in each colour, because JPEG does not return the
  // exact values.
  const auto near = [&](int x, int y, int red, int blue) {
    const SkColor color = bitmap->getColor(x, y);
    const auto off = [](int a, int b) { return std::abs(a - b); };
    return SkColorGetA(color) == 0xFF && SkColorGetG(color) < 8 && off(SkColorGetR(color), red) < 8 &&
           off(SkColorGetB(color), blue) < 8;
  };
  // The null and size checks must come first: near dereferences the bitmap and reads its far
  // corner at (16, 8).
  return bitmap && bitmap->width() == 17 && bitmap->height() == 9 && near(0, 0, 255, 0) && near(16, 8, 0, 255);
}

std::unique_ptr<SkBitmap> Decode(Bytes file) {
  SkMemoryStream stream(file.data(), file.size());
  return DecodeImage(stream);
}

// Overwrites bytes at `offset` from the first occurrence of `mark`.
Buffer Patched(Buffer file, const Buffer& mark, size_t offset, const Buffer& bytes) {
  // The mark has to occur in the file and the new bytes have to end inside it, since they replace
  // what is there and the buffer does not grow.
  std::ranges::copy(bytes, std::ranges::search(file, mark).begin() + offset);
  return file;
}

void AddRawFile(sim::Firmware& firmware, const EFI_GUID& name, Buffer data) {
  firmware.AddFile({name, {{EFI_SECTION_RAW, std::move(data)}}, EFI_FV_FILETYPE_FREEFORM});
}

CImageCache& Cache() { return CImageCache::GetInstance(); }

TEST(Images, EveryFormatLoadsFromEverySourceOnce) {
  SimBoard machine;
  sim::Disk disk;
  UINT16 id = 0;
  for (const std::string name :
       {"png", "png_palette", "bmp", "bmp_palette", "bmp_run_length", "jpeg_full", "jpeg_halved"}) {
    SCOPED_TRACE(name);
    const Buffer picture = Sample("image/" + name);
    // Each format needs a new id, as a repeated one would return the package picture of an earlier
    // round. The first declarator is complete before the second begins, so both names carry the
    // same number.
    const EFI_GUID file = {1, ++id}, package = {2, id};
    AddRawFile(machine.firmware, file, picture);
    // A package with one entry: a 16-bit id, the 32-bit size of the picture and then its bytes.
    AddRawFile(machine.firmware, package, ByteWriter().U16(id).U32(picture.size()).Append(picture).Finish());
    ASSERT_EQ(LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&package), EFI_SUCCESS);
    disk.Files().AddFile(u"\\" + std::u16string(name.begin(), name.end()), picture);

    const auto load = [&] {
      // With id 0 the picture is the file that the GUID names; the other id picks an entry from
      // the package.
      return std::array{Cache().GetByResource(file, 0), Cache().GetByResource(package, id),
                        Cache().GetByFileName("file://" + name)};
    };
    const auto bitmaps = load();
    for (const SkBitmap* bitmap : bitmaps) EXPECT_TRUE(IsRedAndBlue(bitmap));
    EXPECT_EQ(load(), bitmaps);
    EXPECT_EQ(Cache().GetByResource({3}, id), bitmaps[1]) << "the id alone is the key";
  }
  // The disk has served every format by now, so 0 means that the files were closed again after
  // reading.
  EXPECT_EQ(disk.Files().OpenCount(), 0u);
}

TEST(Images, FailuresGiveThePlaceholderAndAreTriedAgain) {
  SimBoard machine({BoardPart::ImageResources});
  sim::Disk disk({.bus = sim::Bus::Usb});
  disk.Files().AddFile(u"\\invalid.png", Sample("image/png_translucent"));
  // Asked for before the file exists. The failure must not be stored under this name, or the last
  // check of the test would still get the placeholder.
  const SkBitmap* placeholder = Cache().GetByFileName("file://late.bmp");
  ASSERT_TRUE(placeholder);
  // The red is half transparent, so alpha 0x80 scales 0xFF down to 0x80. getAddr32 reads the
  // stored word, where getColor would undo the scaling.
  EXPECT_EQ(*placeholder->getAddr32(0, 0), 0x80800000) << "premultiplied";
  EXPECT_EQ(Cache().GetByResource(kDefaultImagePackageGuid, image::kCursorArrow), placeholder);
  EXPECT_EQ(Cache().GetByResource({1}, 0), placeholder);
  // No pixels at all count as a failure, unlike too few, which are padded.
  EXPECT_EQ(Cache().StorePixels({}, 1, 1, {1}), placeholder);

  disk.Files().AddFile(u"\\late.bmp", Sample("image/bmp"));
  EXPECT_TRUE(IsRedAndBlue(Cache().GetByFileName("file://late.bmp")));
}

TEST(Images, TheBoardServesItsCursorsWhileThePackageIsOpen) {
  SimBoard machine;
  const auto& provider = *LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  ASSERT_EQ(provider.OpenPackage(&kDefaultImagePackageGuid), EFI_SUCCESS);
  for (const UINT16 id : {image::kCursorArrow, image::kCursorHand}) {
    const SkBitmap* cursor = Cache().GetByResource(kDefaultImagePackageGuid, id);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->dimensions(), SkISize::Make(32, 32));
    EXPECT_GT(SkColorGetA(cursor->getColor(1, 2)), 0x80u);
    EXPECT_EQ(SkColorGetA(cursor->getColor(31, 31)), 0u);
  }
  provider.ClosePackage(&kDefaultImagePackageGuid);
  // LoadResource is asked directly because the cache still holds the cursor from the loop above
  // and would return it.
  EXPECT_FALSE(CImageCache::LoadResource(kDefaultImagePackageGuid, image::kCursorArrow));
}

TEST(Images, FramesAreAskedForByTheirPlaceInTheAnimation) {
  sim::Firmware firmware;
  // Static, because the lambdas below become plain function pointers and so cannot capture.
  static std::vector<int> asked;
  IMAGE_RESOURCE_PROTOCOL provider = {.GetImage =
                                          [](const EFI_GUID*, UINT16, const void**, UINTN*) EFIAPI {
                                            asked.push_back(-1);
                                            return EFI_NOT_FOUND;
                                          },
                                      .GetFrame =
                                          [](const EFI_GUID*, UINT16, UINTN count, UINTN index, const void**, UINTN*)
                                              EFIAPI {
                                                EXPECT_EQ(count, 28u);
                                                asked.push_back(index);
                                                return EFI_SUCCESS;
                                              }};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &provider);
  // The ids 2385 to 2414 and 2415 to 2444 are two runs of 30, each counted from 0, so 2414 - 2385
  // and 2444 - 2415 both give 29. The neighbours 2383 and 2445 are asked for as plain images,
  // noted as -1.
  for (const int id : {2383, 2384, 2385, 2414, 2415, 2444, 2445}) EXPECT_FALSE(Cache().GetByResource({}, id));
  EXPECT_EQ(asked, (std::vector{-1, 0, 0, 29, 0, 29, -1}));
}

TEST(Images, StoredPixelsAreCutOrPaddedToTheBitmap) {
  sim::Firmware firmware;
  const std::vector<uint32_t> plenty(4096, 0xFF102030);
  const SkBitmap* first = Cache().StorePixels(ElementBytes(plenty), 2, 2, {7});
  EXPECT_EQ(first->getColor(1, 1), plenty[0]);

  Cache().StorePixels(BytesOf(SK_ColorRED), 3, 1, {7});
  // Storing under the same name refills the bitmap that is already there, even with another size,
  // so a pointer handed out earlier shows the new pixels.
  ASSERT_EQ(Cache().GetByResource({7}, 0), first);
  EXPECT_EQ(first->getColor(0, 0), SK_ColorRED);
  EXPECT_EQ(first->getColor(2, 0), SK_ColorTRANSPARENT);
}

TEST(ImageDecoder, MarkersInsideACommentMeanNothing) {
  Buffer file = Sample("image/jpeg_full");
  // A comment segment right after the two bytes that start the file. Its length of 6 includes the
  // length field itself, which leaves four bytes that look like a restart interval and an end of
  // image. A search for markers that does not skip by length would trip over them.
  file.insert(file.begin() + 2, {0xFF, 0xFE, 0, 6, 0xFF, 0xDD, 0xFF, 0xD9});
  EXPECT_TRUE(IsRedAndBlue(Decode(file).get()));
}

TEST(ImageDecoder, RefusesWhatItCannotShow) {
  const Buffer jpeg = Sample("image/jpeg_full"), bmp = Sample("image/bmp_run_length"), png = Sample("image/png");
  // The unpatched file has to decode first, so that the refusals below can be put down to the
  // patches.
  ASSERT_TRUE(Decode(jpeg)) << "and leaves no tables behind for the next";
  // The mark is the start of the file, so a field's offset in BMP_HEADER is also its place in the
  // buffer.
  const auto bmp_with = [&](size_t offset, uint32_t value) {
    return Patched(bmp, {'B', 'M'}, offset, ToBuffer(BytesOf(value)));
  };
  // The JPEG offsets count from the marker. In the frame header, 5 skips the marker, the length
  // and the precision, so height and width both become 65535. The width of the plain BMP is little
  // endian and reads 0x10000000.
  const std::pair<const char*, Buffer> cases[] = {
      {"too short", {0xFF, 0xD8}},
      {"text", Buffer(100, 'a')},
      {"restart intervals", Sample("jpeg/restarts")},
      {"progressive", Sample("jpeg/progressive")},
      {"4:2:2", Sample("jpeg/wide_chroma")},
      {"not JFIF", Patched(jpeg, {'J', 'F', 'I', 'F'}, 0, {'E', 'x', 'i', 'f'})},
      {"no scan", Patched(jpeg, {0xFF, 0xDA}, 1, {0xD9})},
      {"table of an unknown id", Patched(jpeg, {0xFF, 0xC4}, 4, {0x02})},
      {"huge JPEG", Patched(jpeg, {0xFF, 0xC0}, 5, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"wide BMP", bmp_with(offsetof(BMP_HEADER, width), 60000)},
      {"BMP with huge plain rows",
       Patched(Sample("image/bmp"), {'B', 'M'}, offsetof(BMP_HEADER, width), {0, 0, 0, 0x10})},
      {"BMP that claims 4 GiB", bmp_with(offsetof(BMP_HEADER, file_size), 0xFFFFFFF0)},
      {"BMP with a header of 4 GiB", bmp_with(offsetof(BMP_HEADER, info_size), 0xFFFFFFF0)},
      {"half a PNG", Buffer(png.begin(), png.begin() + png.size() / 2)},
  };
  // This machine would grant an allocation that stops the firmware.
  static size_t largest_block;
  __sanitizer_install_malloc_and_free_hooks(
      [](const volatile void*, size_t size) { largest_block = std::max(largest_block, size); },
      [](const volatile void*) {});
  for (const auto& [name, file] : cases) {
    // The hook also sees the allocations of the test itself, so the peak is reset right before
    // each file. A refusal has to come before any block of 1 MiB is requested.
    largest_block = 0;
    EXPECT_FALSE(Decode(file)) << name;
    EXPECT_LT(largest_block, 1u << 20) << name;
  }
}

}  // namespace

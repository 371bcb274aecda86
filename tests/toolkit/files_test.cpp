/*
 * Runs the file layer against simulated disks: which volume a name leads to, how reads and seeks
 * behave at the end of a file, and whether Skia can load the built-in font through it.
 */
#include <SkData.h>
#include <SkPaint.h>
#include <SkStream.h>
#include <SkTypeface.h>
#include <gtest/gtest.h>

#include "platform/uefi/loaded_image.h"
#include "resources/fonts.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/firmware.h"
#include "toolkit/files/file.h"

namespace {

// Putting a path a second time replaces its content, even while the file is open.
void Put(sim::Disk& disk, std::u16string_view path, std::string_view text) {
  disk.Files().AddFile(path, ElementBytes(text));
}

// Returns "none" when the file cannot be opened. The file is closed on return, which the open
// counts rely on.
std::string Content(std::string_view name) {
  const auto file = FileOpen(name);
  if (!file) return "none";
  Buffer bytes(file->Size());
  return {bytes.begin(), bytes.begin() + file->Read(bytes)};
}

TEST(Files, TheOwnVolumeComesFirstUnlessAnotherIsNamed) {
  sim::Firmware firmware;
  sim::Disk first({.port = 0}), own({.port = 1}), last({.port = 2, .label = u"FS0 STICK"});
  firmware.LoadDriver([&](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    // The image's device decides which volume is its own. The middle disk is used, so that being
    // first or last cannot explain the result.
    HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)->DeviceHandle = own.PartitionHandle();
    SetFileLayerImage(image);
    return EFI_SUCCESS;
  });
  Put(first, u"\\all", "first");
  Put(own, u"\\all", "own");
  Put(last, u"\\all", "last");
  Put(last, u"\\dir\\one", "only");

  // "FS0" matches the label of the last disk, while "fs0" goes by number to the first; a number
  // too large to hold ends at the first as well.
  const std::pair<std::string, std::string> cases[] = {
      {"file://all", "own"},
      {"FILE://dir\\one", "only"},
      {"file://fs2:\\all", "last"},
      {"file://fs0:\\all", "first"},
      {"file://FS0:\\all", "last"},
      {"file://fs99999999999999999999:\\all", "first"},
      {"file://dir", "none"},
      {"file://" + std::string(600, 'a'), "none"},
      {"all", "none"},
      {"droidsans.ttf", "none"},
  };
  for (const auto& [name, content] : cases) EXPECT_EQ(Content(name), content) << name;
  for (sim::Disk* disk : {&first, &own, &last}) EXPECT_EQ(disk->Files().OpenCount(), 0u);
}

TEST(Files, ReadsAreWholeOrNothing) {
  sim::Firmware firmware;
  sim::Disk disk;
  Put(disk, u"\\a", "0123456789");
  const auto file = FileOpen("file://a");
  Buffer four(4);
  // 3 + 4 leaves three of ten bytes, too few for a read of four, and the position stays at 7.
  EXPECT_TRUE(file->Seek(3, SeekOrigin::Start) && file->Seek(4, SeekOrigin::Current));
  EXPECT_EQ(file->Read(four), 0u);
  EXPECT_FALSE(file->Seek(4, SeekOrigin::Current));
  EXPECT_EQ(file->Position(), 7u);

  EXPECT_TRUE(file->Seek(2, SeekOrigin::Start));
  EXPECT_EQ(file->Read(four), 4u);
  EXPECT_EQ(four, (Buffer{'2', '3', '4', '5'}));

  // The file shrinks to eight bytes while the position is 6.
  Put(disk, u"\\a", "01234567");
  EXPECT_EQ(file->Read(four), 0u) << "the volume delivers only two";
}

TEST(Files, SkiaReadsTheBuiltInFontWithAllNineLanguages) {
  sim::Firmware firmware;
  SkPaint paint;
  SkFILEStream file(kBuiltInFontName);
  // The typeface takes ownership of this stream.
  auto* font = new SkMemoryStream(SkData::MakeFromStream(&file, file.getLength()));
  paint.setTypeface(sk_sp<SkTypeface>(SkTypeface::CreateFromStream(font)));
  ASSERT_TRUE(paint.getTypeface());
  paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  const Bytes text = ElementBytes(std::u16string_view(u"Aéßñłő ЖЁїђ 日本語 简体 繁體 한국어 ヴ °"));
  EXPECT_TRUE(paint.containsText(text.data(), text.size()));
}

}  // namespace

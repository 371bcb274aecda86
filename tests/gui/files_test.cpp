/*
 * Exercises the drive list, path opening, directory listing and whole-file transfers against
 * simulated disks. BuildDriveList fills the global gDriveList from the disks that are plugged in,
 * and the path functions then resolve an "fsN:" prefix through that list, so it has to be built
 * after the disks exist. The tests also count the handles left open on the disks. The last test
 * leaves the disks out and hands ReadWholeFile a file protocol made of plain functions.
 */
#include <gmock/gmock.h>

#include <deque>

#include "gui/files/directory.h"
#include "platform/text.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/firmware.h"

namespace {

using testing::ElementsAre;
using testing::Field;

constexpr size_t kMegabyte = 1 << 20;

Buffer Text(std::string_view text) { return ToBuffer(ElementBytes(text)); }

TEST(DriveList, NamesDrivesInOrderAndCountsUsbDrivesAmongThemselves) {
  sim::Firmware firmware;
  sim::Disk disk({.capacity = 512 * kMegabyte});
  sim::Disk stick({.bus = sim::Bus::Usb, .capacity = 7818 * kMegabyte});

  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  EXPECT_THAT(gDriveList.names, ElementsAre(u"fs0:\\", u"fs1:\\"));
  EXPECT_THAT(gDriveList.labels, ElementsAre(u"fs0:\\ [512 MB]", u"fs1:\\ [7818 MB]"));
  EXPECT_THAT(gDriveList.is_usb, ElementsAre(false, true));
  // Holds positions in the full list: the stick is the drive with index 1.
  EXPECT_THAT(gDriveList.usb_index, ElementsAre(1u));
  EXPECT_THAT(gDriveList.usb_names, ElementsAre(u"fs1:\\"));
  // The label counts among USB drives alone, so the stick is fs0 here, while usb_names keeps the
  // real path prefix fs1 that opens it.
  EXPECT_THAT(gDriveList.usb_labels, ElementsAre(u"fs0:\\ [USB 7818 MB]"));
  EXPECT_EQ(disk.Files().OpenCount() + stick.Files().OpenCount(), 0u);

  // A second build starts afresh, and finds that nothing is left.
  disk.Unplug();
  stick.Unplug();
  // With no drive left the build reports failure and must also clear the earlier entries. All the
  // counts are unsigned, so a sum of 0 proves that each of them is 0.
  EXPECT_EQ(BuildDriveList(), EFI_UNSUPPORTED);
  EXPECT_EQ(gDriveList.Count() + gDriveList.UsbCount() + gDriveList.labels.size(), 0u);
}

TEST(DriveList, OpensAPathOnTheDriveItNamesAndOnNoOther) {
  sim::Firmware firmware;
  std::deque<sim::Disk> disks;
  // Thirteen drives, fs0 to fs12, make a two-digit number necessary: reading just the first digit
  // of fs12 would lead to fs1.
  for (UINT8 port = 0; port <= 12; ++port) disks.emplace_back(sim::DiskOptions{.port = port});
  disks[12].Files().AddFile(u"\\dir\\a.cap", Text("twelve"));
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);

  const FileHandle file = OpenDriveFile(gDriveList, u"fs12:\\dir\\a.cap", EFI_FILE_MODE_READ);
  ASSERT_TRUE(file);
  EXPECT_EQ(ReadWholeFile(*file), Text("twelve"));

  for (const std::u16string_view path : {u"fs13:\\dir\\a.cap", u"fs99999999999999999999:\\dir\\a.cap",
                                         u"fs11:\\dir\\a.cap", u"fs12:", u"fs12:\\dir\\b.cap"}) {
    // In order: one past the last drive, a number too large for 64 bits, an existing drive without
    // the file, a drive without a path, and a missing file on the right drive.
    EXPECT_FALSE(OpenDriveFile(gDriveList, path, EFI_FILE_MODE_READ)) << Narrow(path);
  }
  size_t open = 0;
  for (sim::Disk& disk : disks) open += disk.Files().OpenCount();
  EXPECT_EQ(open, 1u) << "only the file that is held";
}

// Digits are read up to the first other character, so "fs1x2:" is 1, and no digits give 0. A
// number beyond 64 bits saturates: 18446744073709551616 is 2^64 and would wrap round to 0, the
// first drive.
TEST(DriveList, ReadsTheDriveNumberBetweenFsAndTheColon) {
  const std::pair<std::u16string_view, UINT64> cases[] = {
      {u"fs12:\\dir", 12},
      {u"fs 7:", 7},
      {u"3", 3},
      {u"fs1x2:", 1},
      {u"fs:\\", 0},
      {u"fs18446744073709551614:", UINT64_MAX - 1},
      {u"fs18446744073709551616:", UINT64_MAX},
      {u"fs99999999999999999999:", UINT64_MAX},
  };
  for (const auto& [path, number] : cases) EXPECT_EQ(ParseDriveNumber(path), number) << Narrow(path);

  std::u16string text = u"ffabcff";
  // Strips the character from both ends; a text made of nothing else becomes empty.
  TrimCharacter(text, u'f');
  EXPECT_EQ(text, u"abc");
  TrimCharacter(text = u"fff", u'f');
  EXPECT_EQ(text, u"");
}

TEST(Directory, ListsSubdirectoriesAndFilesThatContainAPattern) {
  sim::Firmware firmware;
  sim::Disk stick({.bus = sim::Bus::Usb});
  // With its 204 characters and terminator the name takes 410 bytes, so the file's information
  // record is far longer than its fixed part.
  const std::u16string long_name = std::u16string(200, u'x') + u".cap";
  for (const std::u16string_view name : {u"A.CAP", u"b.cap.bak", u"C.BIN", u"d.Cap"}) {
    stick.Files().AddFile(u"\\dir\\" + std::u16string(name), Text("1234"));
  }
  stick.Files().AddFile(u"\\dir\\" + long_name, Text("12345"));
  stick.Files().AddDirectory(u"\\dir\\sub");
  ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);

  // The two patterns match by exact case and anywhere in the name: b.cap.bak is listed, d.Cap and
  // C.BIN are not. The directory "sub" is listed although it matches neither pattern.
  const auto listed = ReadDirectoryList(gDriveList, u"fs0:\\dir", u".CAP", u".cap");
  ASSERT_TRUE(listed);
  using Entry = DIRECTORY_ENTRY;
  EXPECT_THAT(listed->entries,
              ElementsAre(testing::AllOf(Field(&Entry::name, u".."), Field(&Entry::is_directory, true)),
                          testing::AllOf(Field(&Entry::name, u"A.CAP"), Field(&Entry::size, 4u)),
                          Field(&Entry::name, u"b.cap.bak"),
                          testing::AllOf(Field(&Entry::name, long_name), Field(&Entry::size, 5u)),
                          testing::AllOf(Field(&Entry::name, u"sub"), Field(&Entry::is_directory, true))));
  EXPECT_EQ(stick.Files().OpenCount(), 0u);

  // A missing directory and a missing drive both give no list at all, which differs from an empty
  // one.
  EXPECT_EQ(ReadDirectoryList(gDriveList, u"fs0:\\none", u".CAP", u".cap"), std::nullopt);
  EXPECT_EQ(ReadDirectoryList(gDriveList, u"fs1:\\dir", u".CAP", u".cap"), std::nullopt);
}

TEST(Directory, RefusesMalformedEntries) {
  constexpr size_t kFixedPart = offsetof(EFI_FILE_INFO, FileName);
  // The record states its own size first: the fixed part plus 12 bytes for five characters and the
  // terminator. The 8 bytes of that size count towards the fixed part, so the zeros fill the rest
  // of it.
  const Buffer whole = ByteWriter().U64(kFixedPart + 12).Append(Buffer(kFixedPart - 8)).Utf16z(u"a.cap").Finish();
  EXPECT_TRUE(ParseFileInfo(whole));
  EXPECT_FALSE(ParseFileInfo(Bytes(whole).first(whole.size() - 1))) << "no terminator";
  EXPECT_FALSE(ParseFileInfo(Bytes(whole).first(40)));
  // All zeros, so the size that the record states for itself is 0 although the buffer is long
  // enough.
  EXPECT_FALSE(ParseFileInfo(Buffer(whole.size()))) << "a record too short for its own fields";
}

class Files : public testing::Test {
 protected:
  void SetUp() override {
    stick.Files().AddFile(u"\\SETTINGS.TXT", Text("the old listing, which was longer"));
    ASSERT_EQ(BuildDriveList(), EFI_SUCCESS);
  }

  // The create flag makes a missing file come into being, as the NEW.BMP case relies on.
  FileHandle Open(std::u16string_view path = u"fs0:\\SETTINGS.TXT") {
    return OpenDriveFile(gDriveList, path, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE);
  }

  Buffer Content(std::u16string_view path = u"\\SETTINGS.TXT") { return *stick.Files().Content(path); }

  // Declared before the stick, so the firmware exists when the disk is made and is destroyed after
  // it.
  sim::Firmware firmware;
  sim::Disk stick{{.bus = sim::Bus::Usb}};
};

TEST_F(Files, AShorterWriteLeavesNoOldTail) {
  const FileHandle file = Open();
  ASSERT_TRUE(file);
  // Three bytes over a file of 33: without cutting the file, 30 old bytes would follow the new
  // ones.
  EXPECT_EQ(WriteFileAt(*file, Text("new")), 3u);
  EXPECT_EQ(Content(), Text("new"));
  EXPECT_EQ(ReadWholeFile(*file, 1), Text("new")) << "the information is read again into a larger buffer";

  // The write replaces the content from the start, though the same handle has just been read to
  // its end.
  EXPECT_EQ(WriteFileAt(*file, Text("longer again")), 12u);
  EXPECT_EQ(Content(), Text("longer again"));

  const FileHandle created = Open(u"fs0:\\NEW.BMP");
  ASSERT_TRUE(created);
  EXPECT_EQ(WriteFileAt(*created, Text("BM")), 2u);
  EXPECT_EQ(Content(u"\\NEW.BMP"), Text("BM"));
}

TEST_F(Files, AWriteThatFailsOrHasNoBufferReportsNothingWritten) {
  const FileHandle file = Open();
  ASSERT_TRUE(file);
  EXPECT_EQ(WriteFileAt(*file, {}), 0u);
  EXPECT_EQ(WriteFileAt(*file, Bytes(static_cast<const UINT8*>(nullptr), 0)), 0u);
  // From here the transfers fail. The read then gives an empty buffer, and once the error is
  // lifted the old content must still be whole, so the failed write may not have emptied the file
  // first.
  stick.Files().transfer_error = EFI_DEVICE_ERROR;
  EXPECT_EQ(WriteFileAt(*file, Text("new")), 0u);
  EXPECT_EQ(ReadWholeFile(*file), Buffer());
  stick.Files().transfer_error = EFI_SUCCESS;
  EXPECT_EQ(Content(), Text("the old listing, which was longer"));

  const FileHandle read_only = OpenDriveFile(gDriveList, u"fs0:\\SETTINGS.TXT", EFI_FILE_MODE_READ);
  EXPECT_EQ(WriteFileAt(*read_only, Text("new")), 0u);
  EXPECT_EQ(Content(), Text("the old listing, which was longer"));
}

// A file whose information claims more bytes than the machine has, as a damaged file system may.
EFI_STATUS EFIAPI AtStart(EFI_FILE_PROTOCOL*, UINT64) { return EFI_SUCCESS; }
// Follows the usual two-step protocol: a buffer that is too small gets the needed size back, a
// large enough one gets the record. The claimed file size is 2^40 bytes, one tebibyte.
EFI_STATUS EFIAPI HugeFileInfo(EFI_FILE_PROTOCOL*, const EFI_GUID*, UINTN* size, void* buffer) {
  if (*size < sizeof(EFI_FILE_INFO)) {
    *size = sizeof(EFI_FILE_INFO);
    return EFI_BUFFER_TOO_SMALL;
  }
  *static_cast<EFI_FILE_INFO*>(buffer) = {.Size = sizeof(EFI_FILE_INFO), .FileSize = UINT64{1} << 40};
  return EFI_SUCCESS;
}
// Success with zero bytes is how a file protocol signals the end of the file.
EFI_STATUS EFIAPI ReadNothing(EFI_FILE_PROTOCOL*, UINTN* size, void*) {
  *size = 0;
  return EFI_SUCCESS;
}

TEST(FileReads, AFileLargerThanTheFreeMemoryFailsToReadAndDoesNotStopTheMachine) {
  sim::Firmware firmware;
  EFI_FILE_PROTOCOL file{.Read = ReadNothing, .SetPosition = AtStart, .GetInfo = HugeFileInfo};
  // The huge size must end in an empty buffer, the same result as for a failed read.
  EXPECT_EQ(ReadWholeFile(file), Buffer());
}

}  // namespace

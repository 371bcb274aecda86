// The download: unpacking the archive's first entry within its bounds, and the copies on USB drives.
#include "update/net/download.h"

#include <gmock/gmock.h>

#include "tests/net/http_fixture.h"
#include "tests/net/zip_archive.h"
#include "tests/sim/devices/disk.h"

namespace {

Buffer Pattern(size_t size) {
  Buffer bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<UINT8>((i * 7) ^ (i >> 9));
  return bytes;
}

std::string AsText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

class Download : public HttpFixture {
 protected:
  Download() {
    instance_.Archive = nullptr;
    gDownloadProtocol.Instance = &instance_;
  }

  EFI_STATUS Unzip(Buffer archive) {
    archive_ = std::move(archive);
    instance_.Archive = archive_.data();
    instance_.ArchiveLength = archive_.size();
    return UnzipRom(&instance_);
  }

  Bytes Image() const { return BytesAt(instance_.Image, instance_.ImageLength); }

  HTTP_INSTANCE instance_{};
  Buffer archive_;
};

TEST_F(Download, UnpacksTheFirstEntryAndNamesTheCopyByItsLastComponent) {
  const Buffer image = Pattern(70000);
  ASSERT_EQ(Unzip(MakeZip("EFI/BOOT/TERNA4009.CAP", image, {.extra = "UT\5\0\1abcd"})), EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(Image(), image));
  EXPECT_EQ(std::u16string_view(instance_.SavedFileName), u"TERNA4009.CAP");
  EXPECT_EQ(std::u16string_view(gHttpClientProtocol.SavedFileName), u"TERNA4009.CAP");
}

TEST_F(Download, RefusesAnArchiveWhoseEntryDoesNotFitOrCannotBeSaved) {
  const Buffer image = Pattern(5000);
  const Buffer good = MakeZip("IMAGE.CAP", image);
  const auto with = [&good](size_t offset, std::initializer_list<UINT8> bytes) {
    Buffer changed = good;
    std::ranges::copy(bytes, changed.begin() + static_cast<ptrdiff_t>(offset));
    return changed;
  };
  const struct {
    const char* what;
    Buffer archive;
  } cases[] = {
      {"shorter than a header", Buffer(good.begin(), good.begin() + 29)},
      {"name past the end", Buffer(good.begin(), good.begin() + 34)},
      {"extra field past the end", with(28, {0xFF, 0xFF})},
      {"data past the end", with(18, {0xFF, 0xFF, 0x00, 0x00})},
      {"no name", with(26, {0, 0})},
      {"stored, not deflated", MakeZip("IMAGE.CAP", image, {.stored = true})},
      {"wrong CRC-32", with(14, {1, 2, 3, 4})},
      {"larger than its data can unpack to", with(22, {0, 0, 0, 0x40})},
      {"a folder", MakeZip("EFI/BOOT/", image)},
      {"a name too long to save", MakeZip(std::string(128, 'n'), image)},
      {"a control character", MakeZip("IMAGE\r.CAP", image)},
      {"the parent folder", MakeZip("a/..", image)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Unzip(c.archive), EFI_CRC_ERROR) << c.what;
    EXPECT_EQ(instance_.Image, nullptr) << c.what;
    EXPECT_EQ(std::u16string_view(gHttpClientProtocol.SavedFileName), u"\\Download.zip") << c.what;
  }
  EXPECT_EQ(Unzip(MakeZip(std::string(127, 'n'), image)), EFI_SUCCESS) << "127 characters and the terminator fit";
}

TEST_F(Download, SavesTheImageOnEveryUsbDriveOverWhatWasThere) {
  sim::Disk first({.bus = sim::Bus::Usb, .port = 1, .label = u"FIRST"});
  sim::Disk second({.bus = sim::Bus::Usb, .port = 2, .label = u"SECOND"});
  sim::Disk internal({.label = u"SATA"});
  const Buffer longer = Pattern(200000);
  second.Files().AddFile(u"\\TERNA4009.CAP", longer);
  for (sim::Disk* disk : {&first, &second, &internal}) disk->Files().AddFile(u"\\EFI\\BOOT\\BOOTX64.EFI", Pattern(10));

  const Buffer image = Pattern(150000);
  const Buffer archive = MakeZip("EFI/BOOT/TERNA4009.CAP", image);
  Serve({Response(AsText(archive))});
  instance_ = *Connect();
  UINT8* downloaded = nullptr;
  UINT64 length = 0;
  ASSERT_EQ(gDownloadProtocol.Download_File(&gDownloadProtocol, "update.velk.example", "/pub/rom/TERNA.zip", true, true,
                                            &downloaded, &length),
            EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(BytesAt(downloaded, length), image));
  for (sim::Disk* disk : {&first, &second}) {
    EXPECT_EQ(disk->Files().Content(u"\\TERNA4009.CAP"), image) << "the longer file keeps no tail";
    EXPECT_EQ(disk->Files().Content(u"\\EFI\\BOOT\\BOOTX64.EFI"), Pattern(10)) << "only the name's last component";
    EXPECT_EQ(disk->Files().OpenCount(), 0u);
  }
  EXPECT_FALSE(internal.Files().Content(u"\\TERNA4009.CAP"));

  // The next copy of an archive goes under the unpacked entry's name too.
  Serve({Response("PK-not-unpacked")});
  ASSERT_EQ(gDownloadProtocol.Download_File(&gDownloadProtocol, "update.velk.example", "/pub/rom/OTHER.zip", false,
                                            true, nullptr, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(first.Files().Content(u"\\TERNA4009.CAP"), ToBuffer(ElementBytes(std::string_view("PK-not-unpacked"))));
}

TEST_F(Download, SavesNothingWhenTheDownloadFails) {
  sim::Disk stick({.bus = sim::Bus::Usb, .port = 1});
  const Buffer archive = MakeZip("IMAGE.CAP", Pattern(3000));
  Buffer damaged = archive;
  damaged[14] ^= 1;
  const struct {
    std::string response;
    EFI_STATUS status;
  } cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", kHttpFailure},
      {Response(AsText(damaged)), EFI_CRC_ERROR},
  };
  instance_ = *Connect();
  for (const auto& c : cases) {
    Serve({c.response});
    UINT8* image = nullptr;
    EXPECT_EQ(gDownloadProtocol.Download_File(&gDownloadProtocol, "update.velk.example", "/pub/IMAGE.zip", true, true,
                                              &image, nullptr),
              c.status);
    EXPECT_EQ(image, nullptr);
  }
  EXPECT_FALSE(stick.Files().Content(u"\\IMAGE.CAP"));
  EXPECT_FALSE(stick.Files().Content(u"\\Download.zip"));
  EXPECT_EQ(
      gDownloadProtocol.Download_File(&gDownloadProtocol, "update.velk.example", nullptr, true, true, nullptr, nullptr),
      EFI_INVALID_PARAMETER);
}

}  // namespace

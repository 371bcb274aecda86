/*
 * Tests how an update file is checked, how its own flash driver takes the place of the resident
 * one, and how a capsule left in the hand-off blocks is found. FlashImage runs on simulated
 * firmware with two fake drivers: `resident` is installed directly, while `carried` is installed
 * by the driver image inside the file when that image starts. The fakes' records and the installed
 * protocols then show what was called and which driver is left. FlashCapsule builds capsules byte
 * by byte and looks at which one is picked and where the result points.
 */
#include "update/flash_image.h"

#include <gtest/gtest.h>

#include <list>

#include "engine/post_status.h"
#include "platform/services.h"
#include "platform/uefi/hob.h"
#include "platform/variables.h"
#include "tests/sim/firmware.h"
#include "tests/support/update_images.h"

namespace {

// The GUID that is accepted as long as no variable names another one.
constexpr EFI_GUID kDefaultCapsule = Guid("0A77A6AA-6371-55A2-A9A3-8E4E314E45F6");
constexpr EFI_GUID kNamedCapsule = Guid("12345678-0000-0000-0000-0000000000CA");

// A flash driver that accepts or refuses what it is asked to check, and remembers what that was.
struct FakeFlash {
  FLASH_PROTOCOL protocol{};
  FLASH_IMAGE_INFO info{};
  UINT32 mode = 0;
  UINT32 progress = 0;
  bool accepts = true;
  std::vector<const void*> checked;
  std::vector<UINT32> modes;

  // The info block points at this object's own mode and progress, so a copy would still refer to
  // the original's fields.
  FakeFlash() {
    info.mode = &mode;
    info.progress = &progress;
    protocol.info = &info;
    protocol.Check = [](const void* file, FLASH_PROGRESS callback, UINTN block, FLASH_PROTOCOL* self) EFIAPI -> UINTN {
      auto* fake = reinterpret_cast<FakeFlash*>(self);
      fake->checked.push_back(file);
      // The mode is noted during the call, which shows whether it was set before the check and not
      // merely by the end.
      fake->modes.push_back(fake->mode);
      callback();
      // Zero means accepted, and it takes both the expected block argument and `accepts`; a wrong
      // argument counts as a refusal.
      return block == kFlashBlockArgument && fake->accepts ? 0 : 1;
    };
  }
};
// Check gets only the protocol pointer and casts it back to the whole fake, which works only while
// `protocol` is the first member.
static_assert(offsetof(FakeFlash, protocol) == 0);

class FlashImage : public testing::Test {
 protected:
  FlashImage() {
    // Gives gImageHandle the handle of a loaded driver, since UEFI's LoadImage wants a valid
    // parent image.
    firmware.LoadDriver([](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
      gImageHandle = image;
      return EFI_SUCCESS;
    });
  }

  void InstallResident() { ASSERT_EQ(InstallProtocol(resident_handle, &resident.protocol), EFI_SUCCESS); }

  // An update file whose flash driver, when started, installs `carried` and answers `start_status`.
  Buffer UpdateFile(EFI_STATUS start_status = EFI_SUCCESS) {
    const Buffer driver = firmware.MakeApplication("flash driver", [this, start_status](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
      // Notes which driver is installed at the moment the carried one starts; null means that the
      // resident one was taken off before.
      resident_while_starting = LocateProtocol<FLASH_PROTOCOL>();
      if (EFI_ERROR(start_status)) return start_status;
      EFI_HANDLE handle = nullptr;
      return InstallProtocol(handle, &carried.protocol);
    });
    return UpdateFileWith(driver);
  }

  static Buffer UpdateFileWith(Bytes driver) {
    return MakeUpdateFile(MakeVolume({MakeFile(kFlashDriverFileGuid, {MakeSection(EFI_SECTION_PE32, driver)})}));
  }

  // Relies on the constructor's LoadDriver not being counted as an image start.
  bool CarriedStarted() const { return !firmware.ImageStarts().empty(); }

  sim::Firmware firmware;
  FakeFlash resident;
  FakeFlash carried;
  EFI_HANDLE resident_handle = nullptr;
  // This is null before any start too, so null proves something only together with a sign that the
  // carried driver ran.
  FLASH_PROTOCOL* resident_while_starting = nullptr;
};

TEST_F(FlashImage, TheResidentDriverChecksTheWholeFileBeforeTheCarriedOneReplacesIt) {
  InstallResident();
  const Buffer file = UpdateFile();
  EXPECT_EQ(LoadFlashDriverFromImage(file, ImageOrigin::File), EFI_SUCCESS);
  // Comparing pointers shows that the driver got the file from its first byte, neither a copy nor
  // only the volume inside.
  EXPECT_EQ(resident.checked, std::vector<const void*>{file.data()});
  EXPECT_EQ(resident.modes, std::vector<UINT32>{kFlashMode});
  EXPECT_TRUE(CarriedStarted());
  EXPECT_EQ(resident_while_starting, nullptr);
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &carried.protocol);
}

TEST_F(FlashImage, ARefusedFileNeverStartsItsDriver) {
  InstallResident();
  resident.accepts = false;
  EXPECT_EQ(LoadFlashDriverFromImage(UpdateFile(), ImageOrigin::File), EFI_SECURITY_VIOLATION);
  EXPECT_FALSE(CarriedStarted());
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &resident.protocol);
}

TEST_F(FlashImage, WithoutAResidentDriverOnlyADownloadIsRefused) {
  for (const auto& [origin, status] :
       {std::pair(ImageOrigin::Download, EFI_SECURITY_VIOLATION), std::pair(ImageOrigin::File, EFI_SUCCESS),
        std::pair(ImageOrigin::Capsule, EFI_SUCCESS)}) {
    // An accepted round leaves the carried driver installed, and the next one would then find a
    // resident driver. Removing it gives each origin the same start.
    if (FLASH_PROTOCOL* installed = LocateProtocol<FLASH_PROTOCOL>()) {
      EFI_HANDLE handle = HandlesWith(FLASH_PROTOCOL::kGuid).front();
      ASSERT_EQ(UninstallProtocol(handle, installed), EFI_SUCCESS);
    }
    // Starts add up over the rounds, so each is measured against the count before it: 0 to 0 for
    // the download, 0 to 1 for the file, 1 to 2 for the capsule.
    const size_t starts = firmware.ImageStarts().size();
    EXPECT_EQ(LoadFlashDriverFromImage(UpdateFile(), origin), status);
    EXPECT_EQ(firmware.ImageStarts().size(), starts + (status == EFI_SUCCESS ? 1 : 0));
  }
}

TEST_F(FlashImage, TheResidentDriverStaysWhenTheCarriedOneFailsToLoadOrStart) {
  InstallResident();
  const Buffer not_an_image = UpdateFileWith(ByteWriter().Asciiz("not an image").Finish());
  EXPECT_EQ(LoadFlashDriverFromImage(not_an_image, ImageOrigin::File), EFI_UNSUPPORTED);
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &resident.protocol);
  // The unchanged handle shows that a load failure comes before the resident driver is taken off:
  // a handle that loses its last protocol ceases to exist.
  EXPECT_EQ(HandlesWith(FLASH_PROTOCOL::kGuid), std::vector<EFI_HANDLE>{resident_handle});

  // Its handle held nothing else, so it comes back on a new one.
  EXPECT_EQ(LoadFlashDriverFromImage(UpdateFile(EFI_DEVICE_ERROR), ImageOrigin::File), EFI_DEVICE_ERROR);
  EXPECT_EQ(resident_while_starting, nullptr);
  EXPECT_EQ(HandlesWith(FLASH_PROTOCOL::kGuid).size(), 1u);
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &resident.protocol);

  // A handle that holds more keeps it.
  static int mark;
  EFI_HANDLE shared = nullptr;
  FakeFlash second;
  ASSERT_EQ(InstallProtocol(shared, &mark, Guid("0000000A-0000-0000-0000-00000000000B")), EFI_SUCCESS);
  ASSERT_EQ(InstallProtocol(shared, &second.protocol), EFI_SUCCESS);
  // The resident driver now sits on a new handle, so that handle is looked up; resident_handle is
  // out of date.
  ASSERT_EQ(UninstallProtocol(HandlesWith(FLASH_PROTOCOL::kGuid).front(), &resident.protocol), EFI_SUCCESS);
  EXPECT_EQ(LoadFlashDriverFromImage(UpdateFile(EFI_DEVICE_ERROR), ImageOrigin::File), EFI_DEVICE_ERROR);
  EXPECT_EQ(HandlesWith(FLASH_PROTOCOL::kGuid), std::vector<EFI_HANDLE>{shared});
}

TEST_F(FlashImage, AFileWithoutAFlashDriverIsNotChecked) {
  InstallResident();
  // The file holds a PE32 section under a different GUID, so the search must go by the GUID and
  // not by the section type.
  const Buffer file = MakeUpdateFile(MakeVolume(
      {MakeFile(Guid("00000000-0000-0000-0000-0000000000AB"), {MakeSection(EFI_SECTION_PE32, Buffer(8, 1))})}));
  EXPECT_EQ(LoadFlashDriverFromImage(file, ImageOrigin::File), EFI_NOT_FOUND);
  EXPECT_TRUE(resident.checked.empty());
}

TEST_F(FlashImage, CheckRefusesAFileShorterThanItsHeaderSaysBeforeCallingTheDriver) {
  const Buffer file = UpdateFile();
  // A warning is passed in because it differs from plain success: getting it back shows that an
  // accepted file keeps the status it came with.
  EXPECT_EQ(CheckFlashImage(file, EFI_WARN_WRITE_FAILURE, resident.protocol), EFI_WARN_WRITE_FAILURE);
  // One byte less than the header states, then one byte less than a whole header, then nothing at
  // all.
  const Buffer cut(file.begin(), file.end() - 1);
  const Buffer below_header(file.begin(), file.begin() + sizeof(FLASH_CAPSULE_HEADER) - 1);
  for (const Buffer& short_file : {cut, below_header, Buffer()}) {
    EXPECT_EQ(CheckFlashImage(short_file, EFI_SUCCESS, resident.protocol), EFI_UNSUPPORTED);
  }
  // The one check is that of the whole file above; the three short ones never reached the driver.
  EXPECT_EQ(resident.checked.size(), 1u);
  resident.accepts = false;
  EXPECT_EQ(CheckFlashImage(file, EFI_SUCCESS, resident.protocol), EFI_UNSUPPORTED);
}

TEST_F(FlashImage, TheFirmwareImageFollowsACapsuleHeaderOnlyWhenItCounts) {
  const Buffer image = MakeVolume({});
  const Buffer file = MakeUpdateFile(image);
  const auto with_header = [&](UINT32 length, UINT16 offset) {
    Buffer changed = file;
    std::memcpy(changed.data() + offsetof(FLASH_CAPSULE_HEADER, file_length), &length, sizeof(length));
    std::memcpy(changed.data() + offsetof(FLASH_CAPSULE_HEADER, image_offset), &offset, sizeof(offset));
    return changed;
  };
  const auto size = static_cast<UINT32>(file.size());
  EXPECT_TRUE(SameBytes(FirmwareImageOf(file), image));
  // The file is one byte longer than its header says, so the header does not count and the whole
  // file is taken as the image.
  const Buffer longer = with_header(size - 1, 32);
  EXPECT_TRUE(SameBytes(FirmwareImageOf(longer), longer));
  // An offset beyond the end or exactly at it leaves no image. The casts keep their value only
  // while the file is smaller than 64 KiB.
  const Buffer past = with_header(size, static_cast<UINT16>(size + 1));
  EXPECT_TRUE(FirmwareImageOf(past).empty());
  const Buffer whole = with_header(size, static_cast<UINT16>(size));
  EXPECT_TRUE(FirmwareImageOf(whole).empty());
  const Buffer short_file(file.begin(), file.begin() + 29);
  EXPECT_TRUE(SameBytes(FirmwareImageOf(short_file), short_file));
}

class FlashCapsule : public testing::Test {
 protected:
  void AddCapsule(const Buffer& capsule) {
    // The hand-off block stores a bare address, so the capsule is kept for the whole test in a
    // list, which does not move its elements when it grows.
    capsules.push_back(capsule);
    const Buffer& kept = capsules.back();
    firmware.AddHob(EFI_HOB_TYPE_UEFI_CAPSULE,
                    ByteWriter().U64(reinterpret_cast<uintptr_t>(kept.data())).U64(kept.size()).Finish());
  }

  // A UEFI capsule around an update file.
  static Buffer Capsule(const EFI_GUID& guid, Bytes file, UINT32 header_size = 28) {
    return ByteWriter()
        .Write(guid)
        .U32(header_size)
        .U32(0)
        .U32(0)
        .Append(Buffer(header_size - 28, 0))
        .Append(file)
        .Finish();
  }

  sim::Firmware firmware;
  std::list<Buffer> capsules;
};

TEST_F(FlashCapsule, TheFirstCapsuleThatHoldsAWholeUpdateFileIsCutToItsLength) {
  EXPECT_FALSE(FindFlashCapsule());
  const Buffer file = MakeUpdateFile(MakeVolume({}));
  Buffer longer = file;
  longer.resize(file.size() + 100, 0xEE);
  const Buffer shorter(file.begin(), file.end() - 1);
  AddCapsule(Capsule(kDefaultCapsule, shorter));
  AddCapsule(Capsule(kDefaultCapsule, ByteWriter().Write(FLASH_CAPSULE_HEADER::kGuid).Finish()));
  Buffer header_past_the_end = Capsule(kDefaultCapsule, file);
  // Bytes 16 and 17 are the low half of the header size, which turns from 28 into 65535.
  header_past_the_end[16] = 0xFF;
  header_past_the_end[17] = 0xFF;
  AddCapsule(header_past_the_end);
  EXPECT_FALSE(FindFlashCapsule());
  // The 32-byte header checks that the file is looked for at the stated header size and not at a
  // fixed 28.
  AddCapsule(Capsule(kDefaultCapsule, longer, 32));
  const auto found = FindFlashCapsule();
  ASSERT_TRUE(found);
  EXPECT_TRUE(SameBytes(*found, file));
  // The result points into the capsule itself, so it is valid only as long as the capsule's
  // memory.
  EXPECT_EQ(found->data(), capsules.back().data() + 32);
}

TEST_F(FlashCapsule, TheVariableNamesTheCapsuleGuidAndAFileMayComeWithoutOne) {
  const Buffer file = MakeUpdateFile(MakeVolume({}));
  ASSERT_EQ(WriteVariable(u"FwUpdCapGuid", Guid("8E99C26B-2C18-44CE-9F89-1D934857CEA2"), kStoredBootTime,
                          BytesOf(kNamedCapsule)),
            EFI_SUCCESS);
  AddCapsule(Capsule(kDefaultCapsule, file));
  // Once the variable names a GUID, the default one is no longer accepted.
  EXPECT_FALSE(FindFlashCapsule());
  AddCapsule(Capsule(kNamedCapsule, file));
  ASSERT_TRUE(FindFlashCapsule());
  EXPECT_TRUE(SameBytes(*FindFlashCapsule(), file));

  // A bare update file passes although the GUID asked for is not the one it begins with.
  EXPECT_TRUE(SameBytes(UpdateFileInCapsule(file, kNamedCapsule).value(), file));
}

}  // namespace

/*
 * Checks how KeepDriveOptions brings the stored boot options and BootOrder into line with the
 * drives it is given. The tests prepare variables or drives on a simulated firmware, run one or
 * two power-ons and read the variables back. Both power-ons of a test share one variable store, so
 * the second finds what the first one left and what the test changed in between.
 */
#include "board/boot_manager/drive_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/load_option.h"
#include "platform/variables.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/firmware.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DriveOptions : public testing::Test {
 protected:
  DriveOptions() {
    for (sim::Disk* drive : {&usb_, &disk_}) drive->Files().AddFile(EFI_REMOVABLE_MEDIA_FILE_NAME, Buffer{1});
  }

  // The default argument is evaluated at each call, before the body, so a drive unplugged since
  // the last power-on is noticed. Clearing the record here leaves in it just what KeepDriveOptions
  // writes.
  void PowerOn(const std::vector<board::BootDrive>& drives = board::FindBootDrives()) {
    firmware_.VariableWrites().clear();
    board::KeepDriveOptions(drives);
  }

  // A failed ASSERT_EQ returns from this helper alone; the test itself goes on.
  static void Write(const std::u16string& name, Bytes value) {
    ASSERT_EQ(WriteVariable(name.c_str(), kGlobalVariableGuid, kStoredRuntime, value), EFI_SUCCESS);
  }
  static void SetOrder(const std::vector<uint16_t>& order) { Write(u"BootOrder", ElementBytes(order)); }
  static void SetOption(uint16_t number, const LoadOption& option) {
    Write(OptionVariableName(u"Boot", number), SerializeLoadOption(option));
  }

  static Buffer Read(const std::u16string& name) {
    return ReadVariable(name.c_str(), kGlobalVariableGuid).value_or(Buffer());
  }
  static std::vector<uint16_t> Order() { return ReadArray<uint16_t>(Read(u"BootOrder")); }
  static std::optional<LoadOption> Option(uint16_t number) {
    return ParseLoadOption(Read(OptionVariableName(u"Boot", number)));
  }
  static bool Boots(uint16_t number, const sim::Disk& drive) {
    const auto option = Option(number);
    return option && option->IsActive() && option->optional_data.empty() &&
           SamePath(option->file_path, drive.PathTo(EFI_REMOVABLE_MEDIA_FILE_NAME).AsBytes());
  }

  sim::Firmware firmware_;
  sim::Disk usb_{{.bus = sim::Bus::Usb}};
  sim::Disk data_disk_{{.port = 0}};
  sim::Disk disk_{{.port = 1}};
};

TEST_F(DriveOptions, NewDrivesGoLastAndTakeNoNumberThatIsSpokenFor) {
  const LoadOption users{LOAD_OPTION_ACTIVE, u"Mine", ToBuffer(disk_.PathTo(u"\\mine.efi").AsBytes()), {}};
  const Buffer damaged = {1, 0, 0, 0, 0xFF};
  SetOption(0, users);
  Write(u"Boot0001", damaged);
  SetOrder({2, 0});
  Write(u"BootNext", BytesOf(uint16_t{3}));

  // Numbers 0 to 3 are all taken: 0 by the user's option, 1 by a variable that exists though
  // damaged, 2 by the order alone, 3 by BootNext. The two drives with a loader therefore get 4 and
  // 5.
  PowerOn();
  EXPECT_THAT(Order(), ElementsAre(2, 0, 4, 5));
  EXPECT_TRUE(Boots(4, disk_));
  EXPECT_TRUE(Boots(5, usb_));
  EXPECT_EQ(Option(0), users);
  EXPECT_EQ(Read(u"Boot0001"), damaged);
  EXPECT_EQ(disk_.Files().OpenCount() + data_disk_.Files().OpenCount(), 0u);
}

TEST_F(DriveOptions, SameDrivesWriteNothingWhateverTheUserChanged) {
  PowerOn();
  LoadOption changed = Option(0).value();
  changed.attributes = 0;
  changed.description = u"Renamed";
  SetOption(0, changed);
  SetOrder({1, 0});

  PowerOn();
  EXPECT_THAT(firmware_.VariableWrites(), IsEmpty());
}

TEST_F(DriveOptions, OnlyOurOwnOptionGoesWithItsDrive) {
  PowerOn();
  // Number 7 is a copy of our option 1 and boots the same loader, so neither its look nor its
  // target may decide what is removed.
  LoadOption users = Option(1).value();
  users.file_path = ToBuffer(usb_.PathTo(EFI_REMOVABLE_MEDIA_FILE_NAME).AsBytes());
  SetOption(7, users);
  SetOrder({7, 1, 0});

  usb_.Unplug();
  PowerOn();
  EXPECT_THAT(Order(), ElementsAre(7, 0));
  EXPECT_FALSE(Option(1));
  EXPECT_EQ(Option(7), users);
}

TEST_F(DriveOptions, DriveInAnotherSocketKeepsItsNumberAndPlace) {
  PowerOn();
  auto drives = board::FindBootDrives();
  // The same partition and file as on disk_, but reached through the port of data_disk_.
  drives[0].loader =
      DevicePath(data_disk_.DrivePath()).Append(disk_.ShortPathTo(EFI_REMOVABLE_MEDIA_FILE_NAME).AsBytes());

  PowerOn(drives);
  EXPECT_THAT(Order(), ElementsAre(0, 1));
  EXPECT_TRUE(SamePath(Option(0).value().file_path, drives[0].loader.AsBytes()));
}

TEST_F(DriveOptions, OptionThatCannotBeStoredStaysOutOfTheOrder) {
  firmware_.FilterWrites(
      [](const sim::Variable& variable) { return variable.name == u"Boot0000" ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS; });
  PowerOn();
  // An order that still named 0 would point to an option that does not exist.
  EXPECT_THAT(Order(), ElementsAre(1));
}

}  // namespace

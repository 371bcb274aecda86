#include "boot/launch/launcher.h"

#include <gmock/gmock.h>

#include "boot/options/option_list.h"
#include "engine/post_status.h"
#include "platform/owners.h"
#include "platform/uefi/usb.h"
#include "platform/variables.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

constexpr CHAR16 kLoader[] = u"\\loader.efi";

constexpr sim::StatusCode kReadyToBoot = {EFI_PROGRESS_CODE, 0x03051001};
constexpr sim::StatusCode kLoadError = {0x80000002, 0x03051002};
constexpr sim::StatusCode kStartError = {0x80000002, 0x03051003};

std::optional<UINT16> BootCurrent() { return ReadVariableAs<UINT16>(u"BootCurrent", kGlobalVariableGuid); }

// Makes a USB device of a disk, as the bus and partition drivers leave it.
class UsbStick {
 public:
  static constexpr UINT16 kVendor = 0x1234;
  static constexpr UINT16 kProduct = 0x5678;

  UsbStick(sim::Disk& disk, std::u16string serial) : serial_(std::move(serial)) {
    usb_.UsbGetDeviceDescriptor = sim::Method<&UsbStick::GetDeviceDescriptor>::Call;
    usb_.UsbGetSupportedLanguages = sim::Method<&UsbStick::GetLanguages>::Call;
    usb_.UsbGetStringDescriptor = sim::Method<&UsbStick::GetString>::Call;
    EFI_HANDLE drive = disk.DriveHandle();
    InstallProtocol(drive, usb_.Interface());
    InstallProtocol(drive, &disk_io_);
    void* opened = nullptr;
    gBS->OpenProtocol(drive, &EFI_DISK_IO_PROTOCOL::kGuid, &opened, gImageHandle, disk.PartitionHandle(),
                      EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  }

 private:
  EFI_STATUS GetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* descriptor) {
    *descriptor = {.IdVendor = kVendor, .IdProduct = kProduct};
    return EFI_SUCCESS;
  }
  EFI_STATUS GetLanguages(UINT16** languages, UINT16* size) {
    *languages = &language_;
    *size = sizeof(language_);
    return EFI_SUCCESS;
  }
  EFI_STATUS GetString(UINT16, UINT8, CHAR16** text) {
    *text = CopyTextToPool(serial_).release();
    return EFI_SUCCESS;
  }

  std::u16string serial_;
  UINT16 language_ = 0x409;
  sim::Bound<EFI_USB_IO_PROTOCOL, UsbStick> usb_{this};
  EFI_DISK_IO_PROTOCOL disk_io_{};
};

class LauncherTest : public testing::Test {
 protected:
  LauncherTest() { machine.PowerOn(); }

  Buffer Program(
      std::string name, std::function<EFI_STATUS()> body = [] { return EFI_SUCCESS; }) {
    return machine.firmware.MakeApplication(name, [body](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return body(); });
  }

  static EFI_STATUS Boot(const LoadOption& option) {
    StoreBootOption(5, option);
    BuildBootOptionLists();
    return BootOptionByNumber(5);
  }

  const sim::ImageStart& LastStart() { return machine.firmware.ImageStarts().back(); }

  SimBoard machine;
  sim::Disk first{{.bus = sim::Bus::Usb, .port = 0}};
  sim::Disk second{{.bus = sim::Bus::Usb, .port = 1}};
};

TEST_F(LauncherTest, ShortFormStartsWithItsDataAndLeavesNothingBehind) {
  first.Files().AddFile(kLoader, Program("wrong"));
  second.Files().AddFile(kLoader, Program("right", [] {
                           EXPECT_EQ(BootCurrent(), 5);
                           EXPECT_EQ(gPostStatus, PostStatus::Booting);
                           EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
                           return EFI_SUCCESS;
                         }));
  LoadOption option = MakeOption(second.ShortPathTo(kLoader));
  option.optional_data = {1, 2, 3};
  const PostStatus status = gPostStatus;
  const size_t events = machine.firmware.EventCount();
  const RaisedTpl raised(TPL_CALLBACK);

  EXPECT_EQ(Boot(option), EFI_SUCCESS);
  EXPECT_THAT(LastStart(), testing::FieldsAre("right", option.optional_data));
  EXPECT_EQ(BootCurrent(), std::nullopt);
  EXPECT_EQ(gPostStatus, status);
  EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
  EXPECT_EQ(machine.firmware.EventCount(), events);
}

TEST_F(LauncherTest, FailuresAreReturnedAndReported) {
  first.Files().AddFile(kLoader, Program("failing", [] { return EFI_ABORTED; }));
  first.Files().AddFile(EFI_REMOVABLE_MEDIA_FILE_NAME, Program("not for an option that names a file"));
  EXPECT_EQ(BootOptionByNumber(9), EFI_NOT_FOUND);
  EXPECT_EQ(Boot(MakeOption(first.PathTo(u"\\missing.efi"))), EFI_NOT_FOUND);
  EXPECT_EQ(Boot(MakeOption(first.PathTo(kLoader))), EFI_ABORTED);
  EXPECT_THAT(machine.firmware.StatusCodes(),
              testing::ElementsAre(kReadyToBoot, kLoadError, kReadyToBoot, kStartError));
}

TEST_F(LauncherTest, PathThatNamesOnlyADeviceBootsItsDefaultLoader) {
  const UsbStick sticks[] = {{first, u"A1"}, {second, u"B2"}};
  first.Files().AddFile(EFI_REMOVABLE_MEDIA_FILE_NAME, Program("first"));
  second.Files().AddFile(EFI_REMOVABLE_MEDIA_FILE_NAME, Program("second"));
  const auto by_class = [](UINT16 vendor) {
    return DevicePath().AppendNode(USB_CLASS_DEVICE_PATH{{}, vendor, 0xFFFF, 0xFF, 0xFF, 0xFF});
  };
  const auto by_serial = [](std::u16string_view serial) {
    const Buffer data =
        ByteWriter().U16(0).U16(UsbStick::kVendor).U16(UsbStick::kProduct).Append(ElementBytes(serial)).Finish();
    return DevicePath().AppendNode(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP, data);
  };
  const std::pair<DevicePath, const char*> cases[] = {
      {second.PartitionPath(), "second"}, {by_class(UsbStick::kVendor), "first"}, {by_serial(u"B2"), "second"}};
  for (const auto& [path, started] : cases) {
    EXPECT_EQ(Boot(MakeOption(path)), EFI_SUCCESS);
    EXPECT_EQ(LastStart().name, started);
  }
  for (const DevicePath& path : {by_class(1), by_serial(u"C3")}) EXPECT_EQ(Boot(MakeOption(path)), EFI_NOT_FOUND);
}

TEST_F(LauncherTest, FilesAreSoughtOnEveryVolumeWithoutErrorCodes) {
  constexpr EFI_GUID kFile = {0x5E11};
  machine.firmware.AddFile({kFile, {{EFI_SECTION_PE32, Program("built in")}}, EFI_FV_FILETYPE_APPLICATION});
  second.Files().AddFile(kLoader, Program("on disk"));
  EXPECT_EQ(BootFromFilePath(kLoader), EFI_SUCCESS);
  EXPECT_EQ(LastStart().name, "on disk");
  EXPECT_EQ(BootFromFirmwareFile(kFile), EFI_SUCCESS);
  EXPECT_EQ(LastStart().name, "built in");
  EXPECT_EQ(BootFromFilePath(u"\\missing.efi"), EFI_NOT_FOUND);
  EXPECT_THAT(machine.firmware.StatusCodes(), testing::Each(kReadyToBoot));
}

TEST_F(LauncherTest, OverrideIsMarkedWhileItRuns) {
  first.Files().AddFile(kLoader, Program("picked", [] {
                          return HandlesWith(BOOT_OVERRIDE_MARK_GUID).size() == 1 && BootCurrent() == 8 ? EFI_SUCCESS
                                                                                                        : EFI_ABORTED;
                        }));
  EXPECT_EQ(BootOverrideItem(0), EFI_NOT_FOUND);
  StoreBootOption(7, MakeOption());
  StoreBootOption(8, MakeOption(first.PathTo(kLoader)));
  BuildBootOptionLists();
  EXPECT_EQ(BootOverrideItem(1), EFI_SUCCESS);
  EXPECT_TRUE(HandlesWith(BOOT_OVERRIDE_MARK_GUID).empty());
}

TEST_F(LauncherTest, ShellGetsAClearScreen) {
  first.Files().AddFile(kLoader, Program("shell", [this] {
                          gST->ConOut->OutputString(gST->ConOut, u"left over");
                          EFI_HANDLE handle = nullptr;
                          InstallProtocol<void>(handle, nullptr, Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"));
                          return gST->ConOut->Mode->CursorVisible && !machine.text->Shows(u"left over") ? EFI_SUCCESS
                                                                                                        : EFI_ABORTED;
                        }));
  EXPECT_EQ(BootFromFilePath(kLoader), EFI_SUCCESS);
}

TEST_F(LauncherTest, FastBootReadsOneOptionAndLeavesTheStartToItsDriver) {
  first.Files().AddFile(kLoader, Program("fast"));
  first.Files().AddFile(EFI_REMOVABLE_MEDIA_FILE_NAME, Program("fall-back"));
  StoreBootOption(4, MakeOption());
  StoreOrder({5, 9});
  gBootFlow = BootFlow::FastBoot;
  WriteVariable(kBootFlowName, kBootFlowGuid, kVolatileBootTime, BytesOf(gBootFlow));

  EXPECT_NE(Boot(MakeOption(first.PartitionPath())), EFI_SUCCESS);
  EXPECT_EQ(Boot(MakeOption(first.ShortPathTo(kLoader))), EFI_SUCCESS);
  EXPECT_EQ(LastStart().name, "fast");
  EXPECT_EQ(gBootOptionList.options.size(), 1u);
  EXPECT_EQ(StoredOrder(), (Numbers{5, 9}));
}

}  // namespace

#include <gmock/gmock.h>

#include "boot/passwords/drive_list.h"
#include "boot/passwords/drive_page.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/variables/cache.h"
#include "platform/uefi/ata.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/ifr.h"
#include "platform/variables.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/legacy_bios.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

// A disk that is locked with "SECRET", and its driver.
class DriveSecurity : public testing::Test {
 protected:
  DriveSecurity() {
    security.ReturnSecurityStatus = sim::Method<&DriveSecurity::Status>::Call;
    security.SetPassword = sim::Method<&DriveSecurity::Set>::Call;
    security.UnlockPassword = sim::Method<&DriveSecurity::Unlock>::Call;
    security.DisablePassword = sim::Method<&DriveSecurity::Disable>::Call;
    security.FreezeLock = sim::Method<&DriveSecurity::Freeze>::Call;
    security.ReturnPasswordFlags = sim::Method<&DriveSecurity::Flags>::Call;
    names.GetControllerName = sim::Method<&DriveSecurity::Name>::Call;
    EFI_HANDLE drive = disk.DriveHandle(), driver = nullptr;
    InstallProtocol(drive, security.Interface());
    InstallProtocol(drive, &disk_io);
    InstallProtocol(driver, names.Interface());
    void* opened = nullptr;
    gBS->OpenProtocol(drive, &EFI_DISK_IO_PROTOCOL::kGuid, &opened, driver, drive, EFI_OPEN_PROTOCOL_BY_DRIVER);

    disk.Files().AddFile(u"\\os.efi", machine.firmware.MakeApplication("os"));
    StoreBootOption(1, MakeOption(disk.ShortPathTo(u"\\os.efi")));
    StoreOrder({1});
    ReportReady();
  }

  EFI_HANDLE ReportReady() {
    EFI_HANDLE controller = nullptr;
    InstallProtocol<void>(controller, nullptr, kDriveReadyGuid);
    return controller;
  }

  void PowerOnAndType(std::u16string_view text) {
    machine.firmware.Start([this] { machine.PowerOn(); });
    ASSERT_TRUE(machine.firmware.RunUntil([&] { return machine.text->Shows(u"HDD0:MODEL"); }));
    machine.keyboard->TypeSlowly(text);
    ASSERT_EQ(machine.firmware.Finish(), sim::Outcome::Returned) << machine.text->Dump();
  }

  static CONTROL_INFO Question(UINT16 offset) {
    EFI_IFR_PASSWORD opcode{{IfrOp::Password, sizeof(opcode)}};
    opcode.Question.VarStoreInfo.VarOffset = offset;
    return {.variable = var::kHddSecurity,
            .ifr = std::make_shared<Buffer>(ByteWriter().U32(0).Write(opcode).Finish()),
            .opcode_offset = sizeof(UINT32)};
  }

  EFI_STATUS Status(UINT16* answer) {
    *answer = status;
    return EFI_SUCCESS;
  }
  EFI_STATUS Set(DrivePasswordKind, const CHAR8* text, UINT16) {
    if (status & kAtaSecurityFrozen) return EFI_UNSUPPORTED;
    password = text;
    return EFI_SUCCESS;
  }
  EFI_STATUS Unlock(DrivePasswordKind kind, const CHAR8* text) {
    if (kind != DrivePasswordKind::User || text != password) return EFI_DEVICE_ERROR;
    status &= ~kAtaSecurityLocked;
    return EFI_SUCCESS;
  }
  EFI_STATUS Disable(DrivePasswordKind, const CHAR8* text) {
    if (text != password) return EFI_DEVICE_ERROR;
    status &= ~kAtaSecurityEnabled;
    return EFI_SUCCESS;
  }
  EFI_STATUS Freeze() {
    status |= kAtaSecurityFrozen;
    return EFI_SUCCESS;
  }
  EFI_STATUS Flags(UINT32* flags) {
    *flags = 1 << 17;
    return EFI_SUCCESS;
  }
  EFI_STATUS Name(EFI_HANDLE, EFI_HANDLE, const CHAR8*, const CHAR16** name) {
    *name = u"MODEL  ";
    return EFI_SUCCESS;
  }

  SimBoard machine;
  sim::Disk disk;
  sim::Bound<DRIVE_SECURITY_PROTOCOL, DriveSecurity> security{this};
  sim::Bound<EFI_COMPONENT_NAME2_PROTOCOL, DriveSecurity> names{this};
  EFI_DISK_IO_PROTOCOL disk_io{};
  UINT16 status = kAtaSecuritySupported | kAtaSecurityEnabled | kAtaSecurityLocked;
  std::string password = "SECRET";
};

TEST_F(DriveSecurity, TheRightPasswordUnlocksAndTheDriveIsFrozenAndForgottenBeforeTheBoot) {
  PowerOnAndType(u"wrong\r\rsecret\r");
  EXPECT_TRUE(machine.text->Showed(u"Enter User password:"));
  EXPECT_FALSE(status & kAtaSecurityLocked);
  EXPECT_THAT(machine.firmware.ConnectedControllers(), testing::Contains(disk.DriveHandle()));
  EXPECT_EQ(ReadVariableAs<UINT16>(u"IDESecDev", kHddSecurityGuid), 1);
  ASSERT_EQ(*security.drive_count, 1);
  EXPECT_STREQ((*security.drive_list)->Password, "SECRET");

  EXPECT_EQ(machine.firmware.Run([&] { machine.Post().RunPostFlow(); }), sim::Outcome::Booted);
  EXPECT_TRUE(status & kAtaSecurityFrozen);
  EXPECT_THAT((*security.drive_list)->Password, testing::Each(0));
}

TEST_F(DriveSecurity, TheLegacyBootOfARestrictedUserWithoutOptionsFindsItFrozenToo) {
  sim::LegacyBios bios(machine.firmware);
  DeleteVariable(u"Boot0001", kGlobalVariableGuid);
  PowerOnAndType(u"secret\r");
  gSystemAccessLevel = AccessLevel::Restricted;
  machine.firmware.Start([&] { machine.Post().RunPostFlow(); });
  ASSERT_TRUE(machine.firmware.RunUntil([&] { return !bios.boots.empty(); }, 20s));
  EXPECT_TRUE(status & kAtaSecurityFrozen);
}

TEST_F(DriveSecurity, ThreeWrongTriesLeaveItLockedAndItIsNotAskedForAgain) {
  PowerOnAndType(u"a\r\rb\r\rc\r\r");
  EXPECT_TRUE(machine.text->Showed(u"Invalid Password. HDD is Locked"));
  EXPECT_THAT(machine.firmware.StatusCodes(), testing::Contains(sim::StatusCode{0x80000002, 0x03051004}));
  EXPECT_TRUE(HasProtocol(ReportReady(), HDD_SECURITY_PROTOCOL));
  EXPECT_EQ(HandlesWith(HDD_SECURITY_DONE_GUID).size(), 1u);
  EXPECT_EQ(HddPasswordQuestionChanged(Question(16), u"new"), EFI_ACCESS_DENIED);
  EXPECT_EQ(machine.firmware.Run([&] { machine.Post().RunPostFlow(); }), sim::Outcome::Booted);
}

TEST_F(DriveSecurity, ADriveWhoseTriesAreUsedUpIsNotAsked) {
  status |= kAtaSecurityTriesUsedUp;
  PowerOnAndType(u"\r");
  EXPECT_TRUE(machine.text->Showed(u"Power-off the system and then power it on to unlock the drive"));
  EXPECT_FALSE(machine.text->Showed(u"Enter User password:"));
}

TEST_F(DriveSecurity, ThePageChecksChangesAndRemovesThePassword) {
  PowerOnAndType(u"secret\r");
  EXPECT_EQ(EngineText(UpdateIdeSecDevVariable(0)), u"HDD0:MODEL");
  const Buffer state = ReadVariable(u"IDESecDev", kHddSecurityGuid).value();
  EXPECT_EQ(ReadArray<UINT16>(Bytes(state).first(16)), (Numbers{1, 1, 1, 0, 0, 1, 0, 0}));
  BuildVariableCache();
  RefreshHddSecurityStatus();

  const CONTROL_INFO user = Question(16), master = Question(80);
  EXPECT_EQ(HddPasswordQuestionCheck(master, std::nullopt), EFI_UNSUPPORTED);
  EXPECT_EQ(HddPasswordQuestionCheck(user, u"wrong"), EFI_UNSUPPORTED);
  EXPECT_EQ(HddPasswordQuestionChanged(user, u"new"), EFI_SUCCESS);
  EXPECT_EQ(HddPasswordQuestionCheck(user, u"New"), EFI_SUCCESS);
  EXPECT_EQ(HddPasswordQuestionChanged(user, u""), EFI_SUCCESS);
  EXPECT_FALSE(status & kAtaSecurityEnabled);

  FreezeAllHddSecurity();
  EXPECT_EQ(HddPasswordQuestionChanged(user, u"late"), EFI_DEVICE_ERROR);
  EXPECT_EQ(HddPasswordQuestionChanged(CONTROL_INFO{}, u"other"), EFI_UNSUPPORTED);
}

}  // namespace

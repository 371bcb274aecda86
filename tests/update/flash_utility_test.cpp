// The flash utility in a session of the setup on the simulated board, with a USB stick of update files whose flash
// driver is played by tests/update/fake_flash.h.
#include <gmock/gmock.h>

#include <optional>

#include "board/console_control/input_lock.h"
#include "engine/installed_passwords.h"
#include "gui/dialogs/message_box.h"
#include "gui/exit/outside.h"
#include "gui/menu/page_display.h"
#include "platform/hob.h"
#include "platform/protocols/flash.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/engine_settings.h"
#include "platform/variables/setup.h"
#include "tests/gui/session/user_session.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/one_shot.h"
#include "tests/update/fake_flash.h"
#include "tests/update/page_nodes.h"
#include "toolkit/core/timer_service.h"
#include "toolkit/widgets/progress_bar.h"
#include "update/flash_image.h"
#include "update/flash_utility.h"

using namespace sim::key;
using sim::Outcome;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Rows of the flash page and of the method page, by their own ids.
namespace own {
constexpr UINT32 kLogo = 0xab002;
constexpr UINT32 kTitleImage = 0xab003;
constexpr UINT32 kCurrentModel = 0xab007;
constexpr UINT32 kCurrentVersion = 0xab008;
constexpr UINT32 kPathLine = 0xab00a;
constexpr UINT32 kExit = 0xab024;
constexpr UINT32 kStorageMethod = 0xab02d;
constexpr UINT32 kInternetMethod = 0xab02f;
constexpr UINT32 kNext = 0xab030;
}  // namespace own

Buffer Text(std::string_view text) { return ToBuffer(ElementBytes(text)); }

std::string Shown(MENU_NODE* node) {
  CWidget* widget = node ? node->widget.Get() : nullptr;
  const auto* text = widget ? std::get_if<std::u16string>(&widget->GetDisplayValue()) : nullptr;
  return text ? Narrow(*text) : "<none>";
}

class FlashUtilityTest : public UserSession {
 protected:
  FlashUtilityTest() { ResetFakeFlash(); }

  void StartIn(EFI_BOOT_MODE mode) {
    machine.firmware.SetBootMode(mode);
    InstallFakeFlash(gResident);
    EnterByDelete();
  }

  // Opens the utility as the Exit tab's action does.
  void Open() {
    StartIn(BOOT_WITH_FULL_CONFIGURATION);
    ASSERT_TRUE(InSession());
    return_page = gCurrentPage;
    shots.push_back(std::make_unique<OneShot>([] { StartQyFlashAction(); }));
    shots.back()->Start();
    ASSERT_TRUE(machine.firmware.RunUntil([] { return gUpdateMethodPage && gShownPage == gUpdateMethodPage; }, 5s));
    Settle();
  }

  static bool InSession() { return gCurrentPage != nullptr; }

  // From the method page to the file list: storage twice, then Tab from the drive list.
  void ToFileList() {
    Press(kEnter);
    EXPECT_EQ(gShownPage, gUpdateMethodPage) << "one activation only chooses";
    Press(kEnter);
    ASSERT_EQ(gShownPage, gQyFlashPage);
    Press(kTab);
  }

  // The title and text of the box that came up; Enter answers it with its first button.
  std::pair<std::string, std::string> Answer() {
    EXPECT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 10s));
    Settle();
    auto shown = std::pair(Shown(Own(gMessageBoxPage, kMessageTitle)), Shown(Own(gMessageBoxPage, kMessageText)));
    Press(kEnter);
    return shown;
  }

  // The same, answered by a click on Ok: after a write the keyboard stays locked.
  std::pair<std::string, std::string> ClickOk() {
    EXPECT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 10s));
    Settle();
    auto shown = std::pair(Shown(Own(gMessageBoxPage, kMessageTitle)), Shown(Own(gMessageBoxPage, kMessageText)));
    machine.pointer->Click(MiddleOf(*Own(gMessageBoxPage, kMessageOk)));
    Settle();
    return shown;
  }

  // Chooses the file in `row` of the list and says Yes to reading and to the update.
  void Update(size_t row) {
    for (size_t i = 0; i < row; ++i) Press(kDown);
    Press(kEnter);
    EXPECT_EQ(Answer().second, "Do you want to read this file?");
  }

  std::vector<std::string> FileNames() {
    MENU_NODE* list = FindNodeByKey(gQyFlashPage, flash_key::kFileList);
    std::vector<std::string> names;
    for (const std::u16string& line : list->item->DataAs<LIST_ITEM_DATA>()->texts) {
      names.push_back(Narrow(line.substr(line.find_last_of(u' ') + 1)));
    }
    return names;
  }

  sim::Disk stick{{.bus = sim::Bus::Usb}};
  MENU_NODE* return_page = nullptr;
  std::vector<std::unique_ptr<OneShot>> shots;
};

TEST_F(FlashUtilityTest, AChosenFileIsWrittenWithAMovingBarAndTheBoardResetsByItself) {
  stick.Files().AddFile(u"\\UPDATE.CAP", CarryingUpdateFile(machine.firmware));
  machine.firmware.PresetVariable({kEnterUpdateName, kEnterUpdateGuid, kStoredBootTime, {1}});
  Open();
  EXPECT_EQ(ReadVariableAs<UINT8>(kEnterUpdateName, kEnterUpdateGuid), 0) << "a request is served once";
  EXPECT_EQ(Shown(Own(gQyFlashPage, own::kCurrentModel)), "Model:  TERNA K9Z0M-V");
  EXPECT_EQ(Shown(Own(gQyFlashPage, own::kCurrentVersion)), "Version:  4008");
  ToFileList();
  EXPECT_THAT(FileNames(), ElementsAre("UPDATE.CAP"));
  Update(0);
  const auto confirmation = Answer();
  EXPECT_EQ(confirmation.first, "Do you really want to update BIOS?");
  EXPECT_THAT(confirmation.second, HasSubstr("Model: TERNA K9Z0M-V"));
  EXPECT_THAT(confirmation.second, HasSubstr("Ver. 4009"));
  ASSERT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 10s));
  Settle();
  EXPECT_EQ(Shown(Own(gMessageBoxPage, kMessageText)), "Update successfully! System will be reset!");
  EXPECT_EQ(Shown(Own(gQyFlashPage, own::kPathLine)), "File Path: fs0:\\TERNA K9Z0M-V-VELK-4009.CAP");
  ASSERT_EQ(gBarValues.size(), kWriteSteps);
  EXPECT_TRUE(std::is_sorted(gBarValues.begin(), gBarValues.end()));
  EXPECT_GT(gBarValues.back(), gBarValues.front());
  EXPECT_EQ(gCarried.mode, kFlashMode);
  EXPECT_TRUE(board::IsInputLocked());
  // Nobody answers: the timer resets the board 5 s later.
  EXPECT_EQ(machine.firmware.Finish(6s), Outcome::ColdReset);
}

// The mends of the write: a failure is told with the driver's reason and no reset; what the user does meanwhile
// runs nothing.
TEST_F(FlashUtilityTest, AFailedWriteTellsWhyKeepsTheKeyboardLockedAndIgnoresWhatTheUserDidMeanwhile) {
  stick.Files().AddFile(u"\\UPDATE.CAP", CarryingUpdateFile(machine.firmware));
  gCarried.flash_result = 1;
  gCarried.error = "Flash is write-protected";
  Open();
  ToFileList();
  Update(0);
  // A click on Exit and Esc while the flash is written.
  gDuringWrite = [this] {
    machine.pointer->Click(MiddleOf(*Own(gQyFlashPage, own::kExit)));
    machine.keyboard->Press(kEscape);
    gBS->Stall(300'000);
  };
  Answer();  // The confirmation.
  const auto failure = ClickOk();
  EXPECT_EQ(failure, (std::pair<std::string, std::string>("BIOS update failed!", "Flash is write-protected")));
  EXPECT_THAT(gPagesWhileWriting, testing::Each(gQyFlashPage));
  Settle();
  EXPECT_EQ(gShownPage, gQyFlashPage);
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Running);
  EXPECT_TRUE(board::IsInputLocked());
}

// No to the update writes nothing, and the file's own driver stays in the place of the running firmware's.
TEST_F(FlashUtilityTest, NoToTheUpdateWritesNothingAndKeepsTheFilesDriver) {
  stick.Files().AddFile(u"\\UPDATE.CAP", CarryingUpdateFile(machine.firmware));
  Open();
  ToFileList();
  Update(0);
  ASSERT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 10s));
  Settle();
  Press(kRight);
  Press(kEnter);
  EXPECT_EQ(gShownPage, gQyFlashPage);
  EXPECT_TRUE(gBarValues.empty());
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &gCarried.protocol);
  EXPECT_FALSE(board::IsInputLocked());
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Running);
}

// What a file is: empty, noise, or an update file that the running firmware's flash driver refuses.
enum class Refused { Empty, Noise, ByTheRunningDriver };

struct Refusal {
  Refused file;
  const char* message;
};

class RefusedFileTest : public FlashUtilityTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFileTest, IsToldAndTheFlashPageComesBack) {
  Buffer file;
  if (GetParam().file == Refused::Noise) file = Buffer(4096, 0x5A);
  if (GetParam().file == Refused::ByTheRunningDriver) {
    file = CarryingUpdateFile(machine.firmware);
    gResident.check_result = 1;
  }
  stick.Files().AddFile(u"\\UPDATE.CAP", file);
  Open();
  ToFileList();
  Update(0);
  EXPECT_EQ(Answer().second, GetParam().message);
  Settle();
  EXPECT_EQ(gShownPage, gQyFlashPage);
  EXPECT_EQ(LocateProtocol<FLASH_PROTOCOL>(), &gResident.protocol) << "the file's driver never ran";
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
                         testing::Values(Refusal{Refused::Empty, "Reading failed!"},
                                         Refusal{Refused::Noise, "Selected file is not a UEFI BIOS!"},
                                         Refusal{Refused::ByTheRunningDriver, "Selected file is not a proper BIOS!"}));

TEST_F(FlashUtilityTest, FoldersAreWalkedAndANameThatDoesNotFitThePathIsRefused) {
  std::u16string deep = u"\\";
  while (deep.size() + 5 + 120 < kQyFlashPathCapacity) deep += std::u16string(120, u'd') + u"\\";
  stick.Files().AddFile(u"\\one\\A.cap", Text("1234"));
  stick.Files().AddFile(u"\\one\\B.TXT", Text("1234"));
  stick.Files().AddDirectory(u"\\deep" + deep + std::u16string(120, u'x'));
  Open();
  ToFileList();
  EXPECT_THAT(FileNames(), ElementsAre("one", "deep"));
  Press(kEnter);
  EXPECT_EQ(gQyFlashPath, u"fs0:\\one\\");
  EXPECT_THAT(FileNames(), ElementsAre("..", "A.cap"));
  const auto& lines = FindNodeByKey(gQyFlashPage, flash_key::kFileList)->item->DataAs<LIST_ITEM_DATA>()->texts;
  EXPECT_THAT(Narrow(lines[0]),
              testing::MatchesRegex(R"([0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2} {10}<DIR> {8}\.\.)"));
  EXPECT_THAT(Narrow(lines[1]), testing::MatchesRegex(R"([0-9/]{10} [0-9:]{5} {14}4 {8}A\.cap)"));
  Press(kEnter);  // ".."
  EXPECT_EQ(gQyFlashPath, u"fs0:\\");
  // Into "deep" as far as the path has room: each folder lists ".." first.
  for (int level = 0; level < 5 && gQyFlashPath.size() + 121 < kQyFlashPathCapacity; ++level) {
    Press(kDown);
    Press(kEnter);
  }
  Press(kDown);
  const std::u16string before = gQyFlashPath;
  ASSERT_EQ(before.size(), 252u);
  Press(kEnter);
  EXPECT_THAT(Answer().second, HasSubstr("path is too long"));
  EXPECT_EQ(gQyFlashPath, before);
}

// Each method takes two activations; Next carries out the one chosen. The Internet update needs the network stack.
TEST_F(FlashUtilityTest, AMethodIsCarriedOutOnItsSecondActivationOrByNext) {
  Open();
  const auto click = [this](UINT32 own_id) {
    machine.pointer->Click(MiddleOf(*Own(gUpdateMethodPage, own_id)));
    Settle();
  };
  click(own::kInternetMethod);
  click(own::kInternetMethod);
  // The network stack is off: the Internet update asks to turn it on, and No stays here.
  ASSERT_EQ(gShownPage, gMessageBoxPage);
  machine.pointer->Click(MiddleOf(*Own(gMessageBoxPage, kMessageNo)));
  Settle();
  EXPECT_EQ(gShownPage, gUpdateMethodPage);
  EXPECT_EQ(gUpdateMethodChoice, UpdateMethod::Internet);
  click(own::kStorageMethod);
  EXPECT_EQ(gUpdateMethodChoice, UpdateMethod::Storage);
  click(own::kNext);
  EXPECT_EQ(gShownPage, gQyFlashPage);
  EXPECT_EQ(gUpdateMethodChoice, UpdateMethod::None);
  EXPECT_TRUE(FindNodeByKey(gQyFlashPage, flash_key::kDriveList)->widget->IsFocused());
}

TEST_F(FlashUtilityTest, LeavingGoesBackToWhereTheUserWas) {
  Open();
  Press(kEscape);  // The method page's Esc goes to the flash page underneath.
  if (gShownPage != gQyFlashPage) Press(kEnter), Press(kEnter);
  Press(kEscape);
  EXPECT_EQ(Answer().second, "Do you want to leave QY Flash 3?");
  EXPECT_EQ(gCurrentPage, return_page);
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Running);
}

class FlashBootModeTest : public FlashUtilityTest, public testing::WithParamInterface<EFI_BOOT_MODE> {};

// Without the setup around it, leaving the utility resets; the flash-update mode without a capsule says so first. The
// setup's password is not asked on the way in.
TEST_P(FlashBootModeTest, StartsInTheUtilityAndLeavingResets) {
  Buffer settings = ReadVariable(kEngineSettingsName, kEngineSettingsGuid).value();
  const Buffer password = DuplicateEncodedPassword(u"admin", sizeof(ENGINE_SETTINGS_VARIABLE::second_password));
  std::ranges::copy(password, settings.begin() + offsetof(ENGINE_SETTINGS_VARIABLE, second_password));
  ASSERT_EQ(WriteVariable(kEngineSettingsName, kEngineSettingsGuid, kStoredBootTime, settings), EFI_SUCCESS);
  StartIn(GetParam());
  if (GetParam() == BOOT_ON_FLASH_UPDATE) EXPECT_EQ(Answer().second, "Update failed!");
  ASSERT_TRUE(machine.firmware.RunUntil([] { return gQyFlashPage && gShownPage == gQyFlashPage; }, 5s));
  EXPECT_EQ(gUpdateMethodPage, nullptr);
  Press(kEscape);
  EXPECT_EQ(Answer().second, "Do you want to leave QY Flash 3?");
  EXPECT_EQ(machine.firmware.Finish(1s), Outcome::ColdReset);
}

INSTANTIATE_TEST_SUITE_P(Modes, FlashBootModeTest, testing::Values(BOOT_ON_FLASH_UPDATE, BOOT_IN_RECOVERY_MODE));

TEST_F(FlashUtilityTest, AFlashUpdateBootWritesTheCapsuleUnasked) {
  const Buffer capsule = CarryingUpdateFile(machine.firmware);
  LeaveCapsule(machine.firmware, capsule);
  StartIn(BOOT_ON_FLASH_UPDATE);
  ASSERT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gMessageBoxPage; }, 10s));
  Settle();
  EXPECT_EQ(Shown(Own(gMessageBoxPage, kMessageText)), "Update successfully! System will be reset!");
  EXPECT_EQ(gBarValues.size(), kWriteSteps);
  // Enter is held back by the lock; Ok resets at once.
  Press(kEnter);
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Running);
  machine.pointer->Click(MiddleOf(*Own(gMessageBoxPage, kMessageOk)));
  EXPECT_EQ(machine.firmware.Finish(1s), Outcome::ColdReset);
}

TEST_F(FlashUtilityTest, AFailedCapsuleWriteStaysOnTheFlashPage) {
  const Buffer capsule = CarryingUpdateFile(machine.firmware);
  LeaveCapsule(machine.firmware, capsule);
  gCarried.flash_result = 1;
  gCarried.error = "Erase failed";
  StartIn(BOOT_ON_FLASH_UPDATE);
  EXPECT_EQ(ClickOk(), (std::pair<std::string, std::string>("BIOS update failed!", "Erase failed")));
  ASSERT_TRUE(machine.firmware.RunUntil([] { return gShownPage == gQyFlashPage; }, 5s));
  EXPECT_EQ(machine.firmware.CurrentOutcome(), Outcome::Running);
}

TEST_F(FlashUtilityTest, AStoredHideLogoLeavesOutOnlyTheSmallLogo) {
  SETUP_VARIABLE setup{};
  setup.hide_logo = 1;
  machine.firmware.PresetVariable({kSetupVariableName, kSetupVariableGuid, kStoredBootTime, ToBuffer(BytesOf(setup))});
  Open();
  EXPECT_EQ(Own(gQyFlashPage, own::kLogo), nullptr);
  EXPECT_NE(Own(gQyFlashPage, own::kTitleImage), nullptr);
}

}  // namespace

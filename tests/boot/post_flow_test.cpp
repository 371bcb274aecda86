#include <gmock/gmock.h>

#include "boot/post/boot_flows.h"
#include "boot/post/timeout.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/variables/cache.h"
#include "platform/owners.h"
#include "platform/protocols/post_milestones.h"
#include "platform/protocols/post_notice.h"
#include "platform/variables.h"
#include "platform/variables/cmos_failure.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/legacy_bios.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

using sim::Outcome;
using testing::ElementsAre;
namespace key = sim::key;

// The board has no graphics, so setup comes back at once; `setups` counts the visits. Option 1 is a system.
class PostFlowTest : public testing::Test {
 protected:
  PostFlowTest() {
    AddOption(1, "system");
    SetTimeout(3);
    setup_watch_.CreateProtocolNotify(
        kSetupReturnedGuid, [](EFI_EVENT, void* count) EFIAPI { ++*static_cast<int*>(count); }, &setups);
  }

  LoadOption AddOption(UINT16 number, const std::string& name, sim::ImageEntry entry = nullptr) {
    const std::u16string file = u"\\" + OptionVariableName(u"Boot", number);
    disk.Files().AddFile(file, firmware.MakeApplication(name, std::move(entry)));
    const LoadOption option = MakeOption(disk.PathTo(file));
    StoreBootOption(number, option);
    return option;
  }

  static EFI_STATUS Fail(EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_ABORTED; }
  static void SetTimeout(UINT16 seconds) { StoreGlobal(u"Timeout", BytesOf(seconds)); }

  static void InstallFirstPassword() {
    const ENGINE_SETTINGS_VARIABLE settings = {.first_password = {1}};
    gVariableCache.Assign(var::kEngineSettings, BytesOf(settings));
  }

  static void AddMainPage() {
    gSetupData.formsets.push_back({.class_id = 1});
    const auto formset_index = static_cast<UINT16>(gSetupData.formsets.size() - 1);
    gSetupData.pages.push_back({.formset_index = formset_index, .form_id = 10004});
  }

  void Start() {
    firmware.Start([this] { result = machine.Post().RunPostFlow(); });
  }

  Outcome Run() {
    Start();
    return firmware.Finish();
  }

  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (const auto& start : firmware.ImageStarts()) names.push_back(start.name);
    return names;
  }

  SimBoard machine{{BoardPart::Graphics}};
  sim::Firmware& firmware = machine.firmware;
  sim::Disk disk;
  int setups = 0;
  EFI_STATUS result = EFI_NOT_READY;

 private:
  Event setup_watch_;
};

TEST_F(PostFlowTest, WaitsOutTheTimeoutWhateverOtherKeysArePressed) {
  machine.PowerOn();
  machine.keyboard->PressSlowly({u'x', key::Control(key::kDelete)});
  Start();
  firmware.RunFor(1s);
  machine.keyboard->Type(u"x.");  // Only the first key of a burst counts.
  EXPECT_EQ(firmware.Finish(1900ms), Outcome::Running);
  EXPECT_EQ(firmware.Finish(200ms), Outcome::Booted);
  EXPECT_EQ(setups, 0);
}

TEST_F(PostFlowTest, LongTimeoutsNeverBecomeEndless) {
  machine.PowerOn();
  for (const auto& [seconds, tenths] : {std::pair{6552, 65520}, {6553, 0xFFFE}, {0xFFFE, 0xFFFE}, {0xFFFF, 0xFFFF}}) {
    SetTimeout(seconds);
    EXPECT_EQ(ReadPostTimeout().tenths, tenths);
  }
}

TEST_F(PostFlowTest, SetupKeyPressedBeforeTheFlowCountsWithoutATimeout) {
  SetTimeout(0);
  machine.PowerOn();
  machine.keyboard->Press(key::F(2));
  EXPECT_EQ(Run(), Outcome::Booted);
  EXPECT_EQ(setups, 1);
}

TEST_F(PostFlowTest, BootMenuKeyEndsTheWait) {
  SetTimeout(0xFFFF);
  machine.PowerOn();
  machine.keyboard->PressAfter(20s, key::F(8));
  Start();
  EXPECT_EQ(firmware.Finish(19s), Outcome::Running);
  EXPECT_EQ(firmware.Finish(2s), Outcome::Booted);
  EXPECT_EQ(setups, 1);
  EXPECT_TRUE(machine.text->Showed(u"Entering Boot Menu..."));
}

TEST_F(PostFlowTest, PowerOnPasswordAloneDoesNotOpenTheBootMenu) {
  machine.PowerOn();
  Start();
  firmware.RunFor(1s);
  InstallFirstPassword();
  machine.keyboard->Press(key::F(8));
  EXPECT_EQ(firmware.Finish(), Outcome::Booted);
  EXPECT_EQ(setups, 0);
}

TEST_F(PostFlowTest, FailedHotKeyOptionIsFollowedByTheBootOrder) {
  StoreGlobal(u"Key0000", MakeKeyOption(2, AddOption(2, "tool", Fail), SCAN_F5));
  StoreOrder({1, 2});
  StoreGlobal(u"BootNext", Buffer{2, 0, 0});  // Malformed.
  machine.PowerOn();
  machine.keyboard->PressAfter(1s, key::F(5));
  EXPECT_EQ(Run(), Outcome::Booted);
  EXPECT_THAT(Started(), ElementsAre("tool", "system"));
  EXPECT_EQ(ReadVariable(u"BootNext", kGlobalVariableGuid), (Buffer{2, 0, 0}));
}

TEST_F(PostFlowTest, SetupFollowsWhenNothingBoots) {
  AddOption(1, "broken", Fail);
  machine.PowerOn();
  Start();
  ASSERT_TRUE(firmware.RunUntil([&] { return setups > 0; }));
  EXPECT_EQ(Started().front(), "broken");
}

TEST_F(PostFlowTest, RetryingFlowEntersSetupOnlyOnRequest) {
  AddOption(1, "broken", Fail);
  StoreBootFlow(BootFlow::KeepRetrying);
  machine.PowerOn();
  Start();
  ASSERT_TRUE(firmware.RunUntil([&] { return Started().size() >= 3; }, 1s));
  EXPECT_EQ(setups, 0);
  machine.keyboard->Press(key::kDelete);
  EXPECT_TRUE(firmware.RunUntil([&] { return setups > 0; }, 1s));
}

TEST_F(PostFlowTest, RestrictedUserGetsALegacyBootInPlaceOfSetup) {
  sim::LegacyBios bios(firmware);
  AddOption(1, "broken", Fail);
  machine.PowerOn();
  gSystemAccessLevel = AccessLevel::Restricted;
  machine.keyboard->Press(key::kDelete);
  Start();
  ASSERT_TRUE(firmware.RunUntil([&] { return bios.boots.size() >= 2; }));
  EXPECT_EQ(setups, 0);
}

class SetupOnlyTest : public PostFlowTest, public testing::WithParamInterface<AccessLevel> {};

TEST_P(SetupOnlyTest, BootsWhenSetupCannotRun) {
  WriteVariable(kTpmBootFlowName, kTpmBootFlowGuid, kVolatileBootTime, BytesOf(BootFlow::SetupOnly));
  machine.PowerOn();
  gSystemAccessLevel = GetParam();
  machine.keyboard->PressAfter(10s, key::kDelete);
  Start();
  EXPECT_EQ(firmware.Finish(9s), Outcome::Running);
  EXPECT_EQ(firmware.Finish(), Outcome::Booted);
  EXPECT_EQ(setups, GetParam() == AccessLevel::Restricted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(, SetupOnlyTest, testing::Values(AccessLevel::Restricted, AccessLevel::Full));

TEST_F(PostFlowTest, OperatingSystemAsksForSetupOnce) {
  StoreGlobal(u"OsIndications", BytesOf(UINT64{0x41}));
  machine.PowerOn();
  EXPECT_EQ(ReadVariableAs<UINT64>(u"OsIndications", kGlobalVariableGuid), 0x40u);

  AddMainPage();
  Start();
  EXPECT_EQ(firmware.Finish(1s), Outcome::Booted);
  EXPECT_EQ(setups, 1);
  EXPECT_NE(gStartPageIndex, kTopPage);
}

TEST_F(PostFlowTest, KeyThatAnswersNoOptionIsUsedUpThoughSetupIsBarred) {
  DeleteVariable(u"Boot0001", kGlobalVariableGuid);
  StoreBootFlow(BootFlow::FirmwareUi);
  machine.PowerOn();
  AddMainPage();
  gSystemAccessLevel = AccessLevel::Restricted;
  Start();
  ASSERT_TRUE(firmware.RunUntil([&] { return machine.text->Showed(u"No option to boot to."); }));
  machine.keyboard->Press(u'x');
  firmware.RunFor(1s);
  EXPECT_EQ(machine.keyboard->Pending(), 0u);
}

TEST_F(PostFlowTest, NestedCallOnlyRunsSetup) {
  EFI_STATUS nested = EFI_SUCCESS;
  AddOption(0, "setup launcher", [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return nested = machine.Post().RunPostFlow(); });
  StoreOrder({0, 1});
  machine.PowerOn();
  EXPECT_EQ(Run(), Outcome::Booted);
  EXPECT_EQ(nested, EFI_NOT_FOUND);
  EXPECT_EQ(setups, 1);
  EXPECT_THAT(Started(), ElementsAre("setup launcher", "system"));
}

TEST_F(PostFlowTest, AnswerToANoticeEntersSetupAndAcknowledgesIt) {
  static int shown = 0;
  POST_NOTICE_PROTOCOL notice = {.Pending = 1,
                                 .Ask = [](UINT8*) EFIAPI { return POST_NOTICE_PROTOCOL::kSetupRequested; },
                                 .Show = []() EFIAPI { ++shown; }};
  POST_NOTICE_CHECK_PROTOCOL check = {[](POST_NOTICE_PROTOCOL*) EFIAPI { return EFI_SUCCESS; }};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &notice);
  InstallProtocol(handle, &check);
  WriteVariable(kCmosFailureName, kCmosFailureGuid, kStoredRuntime, Buffer{7, 1});
  machine.PowerOn();
  EXPECT_EQ(Run(), Outcome::Booted);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(ReadVariable(kCmosFailureName, kCmosFailureGuid), (Buffer{7, 0}));
}

class FastBootFlowTest : public PostFlowTest {
 protected:
  FastBootFlowTest() {
    AddOption(2, "second");
    StoreOrder({1, 2});
    StoreBootFlow(BootFlow::FastBoot);
  }

  void ExpectGivenUpThenBooted() {
    ASSERT_EQ(Run(), Outcome::Returned);
    EXPECT_TRUE(EFI_ERROR(result));
    EXPECT_EQ(ReadStoredBootFlow(), BootFlow::Normal);
    EXPECT_EQ(Run(), Outcome::Booted);
  }
};

TEST_F(FastBootFlowTest, SkipsTheTimeout) {
  firmware.Machine().ports[hardware::kKeyboardStatusPort] = 0;
  machine.PowerOn();
  Start();
  EXPECT_EQ(firmware.Finish(100ms), Outcome::Booted);
}

TEST_F(FastBootFlowTest, KeyStillInTheControllerLeadsToSetupOnTheFullBoot) {
  firmware.Machine().ports[hardware::kKeyboardStatusPort] = 1;
  machine.PowerOn();
  machine.keyboard->PressAfter(700ms, key::kDelete);
  ExpectGivenUpThenBooted();
  EXPECT_EQ(setups, 1);
}

TEST_F(FastBootFlowTest, BootNextIsKeptForTheFullBoot) {
  StoreGlobal(u"BootNext", BytesOf(UINT16{2}));
  machine.PowerOn();
  ExpectGivenUpThenBooted();
  EXPECT_THAT(Started(), ElementsAre("second"));
  EXPECT_FALSE(ReadVariable(u"BootNext", kGlobalVariableGuid));
}

TEST_F(FastBootFlowTest, FailureEndsItAfterOneAttempt) {
  AddOption(1, "broken", Fail);
  machine.PowerOn();
  ExpectGivenUpThenBooted();
  EXPECT_THAT(Started(), ElementsAre("broken", "broken", "second"));
}

TEST_F(FastBootFlowTest, MalformedFirstOptionLeadsToTheFullBoot) {
  StoreGlobal(u"Boot0001", BytesOf(UINT32{LOAD_OPTION_ACTIVE}));
  machine.PowerOn();
  ExpectGivenUpThenBooted();
  EXPECT_THAT(Started(), ElementsAre("second"));
  EXPECT_EQ(setups, 0);
}

TEST(PostScreenTest, TabLeavesTheLogo) {
  SimBoard machine;
  machine.PowerOn();
  gLogoMode = LogoMode::Logo;
  machine.keyboard->PressAfter(1s, key::kTab);
  machine.firmware.Start([&] { machine.Post().RunPostFlow(); });
  EXPECT_TRUE(machine.firmware.RunUntil([] { return !IsLogoShown(); }, 2s));
}

}  // namespace

#include <gtest/gtest.h>

#include <map>

#include "engine/cleanup.h"
#include "engine/console.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/installed_passwords.h"
#include "engine/post_status.h"
#include "engine/text/screen.h"
#include "engine/variables/cache.h"
#include "platform/protocols/key_code_input.h"
#include "platform/protocols/logo_status.h"
#include "platform/variables.h"
#include "tests/support/sim_board.h"

namespace {

// Loading fails, and the firmware is left as it was found.
void ExpectCleanFailure(SimBoard& machine) {
  const auto handles = EveryHandle();
  const size_t packages = machine.hii.Database().Lists().size();
  const size_t events = machine.firmware.EventCount();
  const size_t blocks = machine.firmware.PoolBlocks();

  EXPECT_TRUE(EFI_ERROR(machine.LoadProduct()));
  EXPECT_EQ(LocateProtocol<POST_SERVICES_PROTOCOL>(), nullptr);
  EXPECT_EQ(LocateProtocol<LOGO_STATUS_PROTOCOL>(), nullptr);
  EXPECT_EQ(EveryHandle(), handles);
  EXPECT_EQ(machine.hii.Database().Lists().size(), packages);
  EXPECT_EQ(machine.firmware.EventCount(), events);
  EXPECT_EQ(machine.firmware.PoolBlocks(), blocks);
  EXPECT_EQ(VariableCount(), 0u);
}

TEST(StartUp, WithoutSetupDataInstallsNothingAndLeavesNothingBehind) {
  SimBoard machine;
  machine.setup_data.clear();
  ExpectCleanFailure(machine);
}

TEST(StartUp, LeavesNothingBehindWhenItCannotWatchTheConsoles) {
  SimBoard machine;
  static const auto real = gBS->RegisterProtocolNotify;
  gBS->RegisterProtocolNotify = [](const EFI_GUID* protocol, EFI_EVENT event, void** registration) EFIAPI {
    return *protocol == EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid ? EFI_OUT_OF_RESOURCES
                                                            : real(protocol, event, registration);
  };
  ExpectCleanFailure(machine);
}

TEST(StartUp, HoldsMessagesBackUntilTheConsolesArrive) {
  SimBoard machine;
  machine.SetLogoMode(LogoMode::Text);
  ASSERT_EQ(machine.LoadProduct(), EFI_SUCCESS);
  EXPECT_EQ(HandlesWith(LOGO_STATUS_PROTOCOL::kGuid), HandlesWith(POST_SERVICES_PROTOCOL::kGuid));
  machine.Post().ShowPostMessage(u"first\nsecond");
  EXPECT_EQ(machine.Post().GetPostStatus(), PostStatus::DriverStarted);
  EXPECT_FALSE(machine.text->Showed(u"first"));
  EXPECT_FALSE(gPostHotKeyTimer);

  machine.AnnounceConsoles();
  EXPECT_EQ(machine.Post().GetPostStatus(), PostStatus::TextScreen);
  EXPECT_EQ(machine.text->Row(0), u"first");
  EXPECT_EQ(machine.text->Row(1), u"second");
  EXPECT_TRUE(gPostHotKeyTimer);
  EXPECT_TRUE(HasProtocol(gST->ConsoleInHandle, KEY_CODE_INPUT_PROTOCOL::kGuid));
}

TEST(StartUp, FindsConsolesThatCameFirstAndKeepsAQuietBootQuiet) {
  SimBoard machine;
  machine.SetLogoMode(LogoMode::Logo);
  machine.AnnounceConsoles();
  ASSERT_EQ(machine.LoadProduct(), EFI_SUCCESS);
  EXPECT_EQ(machine.Post().GetPostStatus(), PostStatus::LogoScreen);
  machine.Post().ShowPostMessage(u"hidden by the logo");
  EXPECT_FALSE(machine.text->Showed(u"hidden"));

  EXPECT_EQ(machine.Post().SwitchToTextPostScreen(), EFI_SUCCESS);
  EXPECT_TRUE(machine.text->Shows(u"hidden by the logo")) << machine.text->Dump();
}

TEST(StartUp, TheInteractionWaitsForAKeyboard) {
  SimBoard machine({BoardPart::Keyboard, BoardPart::KeyCodeInput});
  machine.PowerOn();
  EXPECT_NE(gConsoleControl, nullptr);
  EXPECT_FALSE(gPostHotKeyTimer);
  machine.keyboard.emplace();
  EXPECT_TRUE(gPostHotKeyTimer);
}

TEST(StartUp, SharesTheOutputHandleWhenThatHasAKeyboardToo) {
  SimBoard machine;
  InstallProtocol(gST->ConsoleOutHandle, gST->ConIn);
  machine.PowerOn();
  EXPECT_EQ(gST->ConsoleInHandle, machine.text->Handle());
  const UINT32 crc = gST->Hdr.CRC32;
  UpdateSystemTableCrc();
  EXPECT_EQ(gST->Hdr.CRC32, crc);
}

TEST(StartUp, ConsolesThatArriveAfterPostChangeNothing) {
  SimBoard machine;
  ASSERT_EQ(machine.LoadProduct(), EFI_SUCCESS);
  gPostStatus = PostStatus::Booting;
  machine.AnnounceConsoles();
  EXPECT_EQ(gConsoleControl, nullptr);
  EXPECT_FALSE(gPostHotKeyTimer);
}

TEST(StartUp, CanBeForcedOnceWithoutConsoleControl) {
  SimBoard machine({BoardPart::ConsoleControl});
  machine.SetLogoMode(LogoMode::Logo);
  machine.PowerOn();
  EXPECT_EQ(gPostStatus, PostStatus::DriverStarted);
  EnsurePostInteraction();
  EXPECT_EQ(gPostStatus, PostStatus::LogoScreen);
  EXPECT_TRUE(gPostHotKeyTimer);

  gPostHotKeyTimer.Close();
  EnsurePostInteraction();
  EXPECT_FALSE(gPostHotKeyTimer);
}

TEST(StartUp, ConsolesThatArriveAfterAForcedStartAreStillTakenOver) {
  SimBoard machine;
  machine.SetLogoMode(LogoMode::Logo);
  ASSERT_EQ(machine.LoadProduct(), EFI_SUCCESS);
  EnsurePostInteraction();
  machine.AnnounceConsoles();
  EXPECT_NE(gConsoleControl, nullptr);
  EXPECT_EQ(gPostStatus, PostStatus::LogoScreen);
}

TEST(Cleanup, LeavesPostAbleToReadItsSettings) {
  SimBoard machine;
  const ENGINE_SETTINGS_VARIABLE settings = {.second_password = {0, 0x100}};
  UINT32 attributes = 0;
  ReadVariable(kEngineSettingsName, kEngineSettingsGuid, &attributes);
  ASSERT_EQ(WriteVariable(kEngineSettingsName, kEngineSettingsGuid, attributes, BytesOf(settings)), EFI_SUCCESS);
  machine.PowerOn();
  const size_t variables = VariableCount();
  gSetupData.variables.emplace_back();

  EXPECT_EQ(CleanupSetupEngine(EFI_ABORTED), EFI_ABORTED);
  EXPECT_FALSE(gVariableCache.Exists());
  EXPECT_EQ(VariableCount(), variables);
  EXPECT_FALSE(GetInstalledPasswords().first);
  EXPECT_TRUE(GetInstalledPasswords().second);
}

TEST(Cleanup, LeavesThePageFittingTheResetConsole) {
  SimBoard machine;
  ASSERT_EQ(gST->ConOut->SetMode(gST->ConOut, 2), EFI_SUCCESS);
  machine.PowerOn();
  ASSERT_EQ(gScreenColumns, 100u);

  CleanupSetupEngine(EFI_SUCCESS);
  DrawAlignedString(0, gScreenColumns, gScreenRows - 2, TextAlignment::Right, u"corner", kPlainAttribute);
  MarkScreenDirty();
  FlushScreenBuffer();
  EXPECT_EQ(machine.text->Find(u"corner"), (sim::TextConsole::Position{74, 23})) << machine.text->Dump();
}

TEST(BootLogoTable, IsRepublishedAsNotDisplayedAndCanBeWithdrawn) {
  SimBoard machine;
  machine.PowerOn();
  static std::map<UINTN, Buffer> installed = {{1, {}}};
  static UINTN last_key = 1;
  static EFI_ACPI_TABLE_PROTOCOL acpi = {
      [](EFI_ACPI_TABLE_PROTOCOL*, const void* table, UINTN size, UINTN* key) EFIAPI {
        installed[*key = ++last_key] = ToBuffer(BytesAt(table, size));
        return EFI_SUCCESS;
      },
      [](EFI_ACPI_TABLE_PROTOCOL*, UINTN key) EFIAPI { return installed.erase(key) ? EFI_SUCCESS : EFI_NOT_FOUND; }};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &acpi);
  using Table = EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE;
  const auto image = reinterpret_cast<UINT64>(AllocatePool(64).release());
  gBootLogoTable =
      CopyToPool<Table>(BytesOf(Table{.Header = {.Checksum = 0x41}, .Status = 1, .ImageAddress = image})).release();
  gBootLogoTableKey = 1;

  for (int i = 0; i < 2; ++i) LocateProtocol<LOGO_STATUS_PROTOCOL>()->InvalidateBootLogo();
  ASSERT_EQ(installed.size(), 1u);
  const Table published = ReadAt<Table>(installed.begin()->second).value();
  EXPECT_EQ(published.Status, 0);
  EXPECT_EQ(published.Header.Checksum, 0x42);

  RemoveBootLogoTable();
  EXPECT_TRUE(installed.empty());
  EXPECT_EQ(gBootLogoTable, nullptr);
}

}  // namespace

#include <gmock/gmock.h>

#include "engine/events.h"
#include "engine/hooks.h"
#include "engine/variables/cache.h"
#include "platform/print.h"
#include "platform/protocols/ata_device_list.h"
#include "platform/protocols/post_key_state.h"
#include "platform/protocols/setup_events.h"
#include "platform/protocols/tpm_info.h"
#include "platform/protocols/vendor_services.h"
#include "platform/text.h"
#include "platform/uefi/configuration_tables.h"
#include "platform/variables.h"
#include "platform/variables/board_forms.h"
#include "platform/variables/default_stores.h"
#include "platform/variables/setup.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"

namespace {

using testing::ElementsAre;

// What the stand-ins below were asked to do.
std::vector<std::string> gCalls;

template <typename Protocol>
void Offer(Protocol& protocol) {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &protocol);
}

Buffer CachedSetup(size_t first, size_t count) {
  return ToBuffer(gVariableCache.Value(var::kSetup).subspan(first, count));
}

class BoardHandlers : public testing::Test {
 protected:
  SimBoard machine;
};

TEST_F(BoardHandlers, APendingResetIsCarriedOutOnceTheLogoIsUp) {
  PENDING_RESET_PROTOCOL reset{true, EfiResetWarm};
  Offer(reset);
  EXPECT_EQ(machine.firmware.Run([&] { machine.PowerOn(); }), sim::Outcome::WarmReset);
  EXPECT_FALSE(reset.pending);
}

TEST_F(BoardHandlers, OtherDriversLearnOfTheKeyboardAndOfTheSetupKey) {
  VENDOR_HOTKEY_PROTOCOL hot_keys{.Poll = [](VENDOR_HOTKEY_PROTOCOL*, UINTN) EFIAPI {
    gCalls = {"poll"};
    return EFI_SUCCESS;
  }};
  Offer(hot_keys);
  volatile bool input_ready = false;
  Event listener;
  listener.CreateInGroup(kConsoleInputReadyGroup, TPL_NOTIFY, TimerSetFlagNotify, const_cast<bool*>(&input_ready));
  machine.PowerOn();
  EXPECT_TRUE(input_ready);

  auto& keys = *LocateProtocol<POST_KEY_STATE_PROTOCOL>();
  keys.StopPostKeyTimer();
  gCalls.clear();
  machine.firmware.RunFor(2s);
  EXPECT_THAT(gCalls, ElementsAre());
  BOOLEAN enter_setup = true;
  UINT32 flow = 0;
  EXPECT_EQ(keys.GetPostKeyState(&enter_setup, &flow), EFI_NOT_READY);
  EXPECT_THAT(gCalls, ElementsAre("poll"));
  machine.keyboard->Press(sim::key::F(2));
  EXPECT_EQ(keys.GetPostKeyState(&enter_setup, &flow), EFI_SUCCESS);
  EXPECT_TRUE(enter_setup);
}

TEST_F(BoardHandlers, TablesGoToTheLegacyRegionAndALegacyBootWipesThem) {
  constexpr UINTN kPlace = 0xF5000;
  VENDOR_TABLE_SERVICE_PROTOCOL tables{
      .Place = [](const void* data, UINTN, UINTN length, LEGACY_TABLE_BLOCK* placed) EFIAPI {
        gCalls.push_back(static_cast<const char*>(data) + std::to_string(length));
        if (placed) *placed = {kPlace, 2};
        return EFI_SUCCESS;
      }};
  Offer(tables);
  char acpi[] = "acpi", smbios[] = "smbios";
  gBS->InstallConfigurationTable(&kAcpi10TableGuid, acpi);
  gBS->InstallConfigurationTable(&kSmbiosTableGuid, smbios);
  const SETUP_VARIABLE setup{.csm_mode = CsmMode::Enabled};
  machine.firmware.PresetVariable({u"Setup", kSetupVariableGuid, kStoredRuntime, ToBuffer(BytesOf(setup))});
  machine.PowerOn();
  sim::Hardware& hardware = machine.firmware.Machine();
  const auto msrs = hardware.msrs = {{0xC0010010, 1}, {0x26C, 2}, {0x26D, 3}, {0x26E, 4}, {0x26F, 5}};

  WriteVariable(u"Exitflag", tables.kGuid, kVolatileBootTime, Buffer{1});
  BeforeEfiBootHook();
  BeforeLegacyBootHook();
  EXPECT_TRUE(gCalls.empty() && hardware.memory.empty());

  DeleteVariable(u"Exitflag", tables.kGuid);
  BeforeEfiBootHook();
  BeforeLegacyBootHook();
  EXPECT_THAT(gCalls, ElementsAre("acpi36", "IFE$5", "smbios31"));
  EXPECT_THAT(hardware.memory, ElementsAre(std::pair(kPlace, 0), std::pair(kPlace + 1, 0)));
  EXPECT_EQ(hardware.msrs, msrs);
}

TEST_F(BoardHandlers, ThePathServiceRedirectsTheBootToFixedDisksOnly) {
  VENDOR_BOOT_NOTIFY_PROTOCOL notify{[]() EFIAPI { gCalls.push_back("before"); },
                                     []() EFIAPI { gCalls.push_back("after"); }};
  BOOT_MANAGER_PATH_PROTOCOL paths{.IsRequested = []() EFIAPI -> BOOLEAN { return true; },
                                   .GetDirectory =
                                       [](BOOT_MANAGER_DIRECTORY* directory) EFIAPI {
                                         *directory = {1, u"Rescue"};
                                       }};
  Offer(notify);
  Offer(paths);
  sim::Disk stick({.bus = sim::Bus::Usb}), disk;
  stick.Files().AddFile(u"\\EFI\\Rescue\\Boot\\bootmgfw.efi", machine.firmware.MakeApplication("stick"));
  disk.Files().AddFile(u"\\EFI\\Rescue\\Boot\\bootmgfw.efi", machine.firmware.MakeApplication("disk", [](auto...) {
    gCalls.push_back("rescue");
    return EFI_SUCCESS;
  }));
  machine.PowerOn();
  BeforeEfiBootHook();
  AfterEfiBootHook();
  EXPECT_THAT(gCalls, ElementsAre("before", "rescue", "after"));
  EXPECT_EQ(disk.Files().OpenCount(), 0u);
}

TEST_F(BoardHandlers, TheFirstSaveDerivesTheLegacySupportSettings) {
  machine.PowerOn();
  if (!FindVariable(kSecureBootSetupName, kBoardFormsetGuid)) {
    SetFieldText(gSetupData.variables.emplace_back(VARIABLE_INFO{.guid = kBoardFormsetGuid}).name,
                 kSecureBootSetupName);
  }
  const SETUP_VARIABLE stored{.csm_mode = CsmMode::Disabled};
  machine.firmware.PresetVariable({u"Setup", kSetupVariableGuid, kStoredRuntime, ToBuffer(BytesOf(stored))});

  const struct {
    CsmMode choice;
    UINT8 secure_boot;
    bool forced;
    Buffer from_mode_on;
  } cases[] = {
      {CsmMode::Disabled, 0, true, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {CsmMode::Auto, 1, false, {2, 0, 0, 0, 0, 0, 5, 5, 2, 5}},
      {CsmMode::Auto, 1, true, {1, 0, 0, 0, 0, 0, 5, 5, 2, 5}},
      {CsmMode::Auto, 0, false, {1, 0, 0, 0, 0, 0, 5, 5, 2, 5}},
  };
  for (const auto& [choice, secure_boot, forced, from_mode_on] : cases) {
    WriteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid, kStoredRuntime, Buffer(2));
    WriteVariable(u"ForceCsmEnable", kSetupVariableGuid, kVolatileBootTime, Buffer(forced));
    SetupVariablesReadyHook();
    gVariableCache.Assign(var::kSetup, BytesOf(SETUP_VARIABLE{.csm_choice = choice}));
    gVariableCache.Assign(*FindVariable(kSecureBootSetupName, kBoardFormsetGuid), BytesOf(secure_boot));
    SignalProtocolGuid(SAVE_EVENT_GUID);
    EXPECT_EQ(CachedSetup(424, 10), from_mode_on);
    EXPECT_EQ(ReadVariable(kDefaultBootOrderName, kDefaultBootOrderGuid).has_value(), from_mode_on[0] == 2);
  }
}

TEST_F(BoardHandlers, DefaultsTakeTheTpmPageFromItsDriver) {
  TPM_INFO_PROTOCOL info;
  UINT8 offset = 0;
  for (UINT8& byte : MutableBytesOf(info)) byte = offset++;
  Offer(info);
  machine.PowerOn();
  WriteVariable(kPcrBitmapName, kPcrBitmapGuid, kVolatileBootTime, Buffer{0x12, 0xFF});
  gVariableCache.Assign(var::kSetup, BytesOf(SETUP_VARIABLE{.tpm_memory_mapped = 1}));
  DefaultsLoadedHook();
  EXPECT_EQ(CachedSetup(9, 17), (Buffer{4, 9, 10, 11, 0, 12, 13, 8, 3, 1, 14, 19, 0, 0, 0, 0, 23}));
  EXPECT_EQ(CachedSetup(28, 10), (Buffer{0, 2, 0, 0, 16, 0, 0, 0, 8, 1}));
}

TEST_F(BoardHandlers, BeforeAResetUnlockedDrivesAreToldToForgetIt) {
  static ATA_DEVICE devices[3];
  const UINT8 security[] = {0b110, 0b010, 0b000};  // Locked, unlocked, without a password.
  for (size_t i = 0; i < 3; ++i) {
    devices[i].identify_data[2 * 78] = 1 << 6;
    devices[i].identify_data[2 * 128] = security[i];
    devices[i].link.next = i < 2 ? &devices[i + 1].link : nullptr;
  }
  ATA_DEVICE_LIST_PROTOCOL list{
      .first = &devices[0].link, .SendCommand = [](ATA_DEVICE* device, ATA_COMMAND* command) EFIAPI {
        const Bytes bytes = BytesOf(*command);
        gCalls.push_back(FormatAscii("%d: %x %x %x", device - devices, bytes[23], bytes[12], bytes[14]));
        return EFI_SUCCESS;
      }};
  Offer(list);
  machine.PowerOn();
  machine.firmware.Machine().extended_cmos[0x84] = 0xFF;
  BeforeResetHook();
  EXPECT_THAT(gCalls, ElementsAre("1: EF 90 6"));
  EXPECT_EQ(machine.firmware.Machine().extended_cmos[0x84], 0xFD);
}

TEST_F(BoardHandlers, TabsLoseTheirParentAndTheRootItsEntry) {
  machine.PowerOn();
  FormsProcessedHook();
  size_t tabs = 0;
  for (const PAGE_INFO& page : gSetupData.pages) {
    tabs += page.form_id != 0 && page.parent_id == kTopPage && !(page.flags & PAGE_FLAG_EXCLUDED);
  }
  EXPECT_EQ(tabs, std::size(board_form::kTabs));
}

}  // namespace

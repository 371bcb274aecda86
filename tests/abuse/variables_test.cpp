// Each variable that the product or the board reads, as a power-on may find it: missing, cut short, grown long, or
// random bytes (from a fixed seed). Whatever it holds, the board boots, the setup opens and takes a few keys, and the
// POST flow goes on from it to a boot, or back into the setup when nothing is left to boot.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <random>

#include "board/settings/board_variable.h"
#include "board/settings/variable_table.h"
#include "boot/options/legacy_groups.h"
#include "gui/exit/change_log.h"
#include "gui/favorites/favorites.h"
#include "gui/pages/front_pages.h"
#include "platform/protocols/tpm_info.h"
#include "platform/text.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "platform/variables/board_forms.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/cmos_failure.h"
#include "platform/variables/default_stores.h"
#include "platform/variables/engine_settings.h"
#include "platform/variables/fan_settings.h"
#include "platform/variables/hdd_security.h"
#include "platform/variables/item_counts.h"
#include "platform/variables/legacy_dev_order.h"
#include "platform/variables/network_stack.h"
#include "platform/variables/overclock.h"
#include "platform/variables/secure_boot_keys.h"
#include "platform/variables/setup.h"
#include "platform/variables/system_access.h"
#include "tests/abuse/power_on.h"
#include "tests/sim/core/core.h"
#include "tests/sim/power_cycle.h"

namespace {

// The names that only their readers know.
constexpr EFI_GUID kFavoritesClearedGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");
constexpr EFI_GUID kUpdateCountGuid = Guid("81C76078-BFDE-4368-9790-570914C01A65");
constexpr EFI_GUID kAppliedProfileGuid = Guid("5D3B8E41-27C6-4F0A-9B1E-6A4C8D2F7E93");
constexpr EFI_GUID kCapsuleGuidVendor = Guid("8E99C26B-2C18-44CE-9F89-1D934857CEA2");

Buffer GeneratedFile(const std::string& name) {
  std::ifstream file(BUILD_DIR "/generated/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

struct ReadVariableCase {
  std::u16string name;
  EFI_GUID guid;
  UINT32 attributes;
  // What it holds when a first power-on and a save leave none: an example of its kind, or nothing.
  Buffer example;
  // Bytes at its front that random damage leaves as they are: random passwords are passwords, and the POST flow rightly
  // waits for them to be typed.
  size_t kept = 0;
};

void PrintTo(const ReadVariableCase& it, std::ostream* out) { *out << Narrow(it.name); }

// Stored ones first, then those that other drivers make for this power-on.
std::vector<ReadVariableCase> ReadVariables() {
  return {
      {kSetupVariableName, kSetupVariableGuid, kStoredRuntime},
      {kEngineSettingsName, kEngineSettingsGuid, kStoredBootTime, {}, kPasswordFieldsSize},
      {kStandardDefaultsName, kDefaultStoresGuid, kStoredBootTime, GeneratedFile("setup_data/standard_defaults.bin")},
      {kManufacturingDefaultsName, kDefaultStoresGuid, kStoredBootTime,
       GeneratedFile("setup_data/manufacturing_defaults.bin")},
      {u"UserDefaults", board::kSetupStateGuid, kStoredBootTime},
      {u"BootOrder", kGlobalVariableGuid, kStoredRuntime},
      {u"Boot0001", kGlobalVariableGuid, kStoredRuntime},
      {u"BootNext", kGlobalVariableGuid, kStoredRuntime, {1, 0}},
      {u"DriverOrder", kGlobalVariableGuid, kStoredRuntime, {0, 0}},
      {u"Key0000", kGlobalVariableGuid, kStoredRuntime},
      {u"BootOptionSupport", kGlobalVariableGuid, kStoredRuntime, {3, 0, 0, 0}},
      {u"PlatformLang", kGlobalVariableGuid, kStoredRuntime},
      {u"Timeout", kGlobalVariableGuid, kStoredRuntime},
      {u"OsIndications", kGlobalVariableGuid, kStoredRuntime},
      {kDefaultBootOrderName, kDefaultBootOrderGuid, kStoredBootTime, {1, 0}},
      {kDefaultDriverOrderName, kDefaultDriverOrderGuid, kStoredBootTime, {0, 0}},
      {kLegacyDevOrderName, kLegacyDevOrderGuid, kStoredRuntime},
      {kDefaultLegacyOrderName, kDefaultLegacyOrderGuid, kStoredBootTime},
      {kDisabledDevicesName, kBootManagerGuid, kStoredBootTime, {1, 0, 0, 0}},
      {kFrontPageOrderName, kFrontPageOrderGuid, kStoredRuntime},
      {kFavoritesVariableName, kFavoritesVendorGuid, kStoredRuntime},
      {u"CheckFavDelAll", kFavoritesClearedGuid, kStoredRuntime, {1}},
      {kBiosEventLogName, kSetupVendorGuid, kStoredRuntime},
      {kSystemAccessName, kSystemAccessGuid, kStoredRuntime, {1}},
      {kCheckUserPasswordName, kCheckUserPasswordGuid, kStoredRuntime, {1}},
      {kNetworkStackName, kNetworkStackGuid, kStoredRuntime},
      {kServerProfileName, kServerProfileGuid, kStoredRuntime, {1}},
      {kFanSettingsName, kFanSettingsGuid, kStoredRuntime},
      {kFanConfigName, kFanConfigGuid, kStoredRuntime},
      {kFanCalibrateDataName, kFanCalibrateDataGuid, kStoredRuntime},
      {kFanCalibrateFlagName, kFanCalibrateFlagGuid, kStoredRuntime, {1}},
      {kHardwareMonitorFeaturesName, kHardwareMonitorFeaturesGuid, kStoredRuntime},
      {kOverclockSettingsName, kOverclockSettingsGuid, kStoredRuntime},
      {board::kBoardVariableName, board::kBoardVariableGuid, kStoredBootTime},
      {kSecureBootSetupName, kBoardFormsetGuid, kStoredBootTime},
      {kCmosFailureName, kCmosFailureGuid, kStoredRuntime},
      {u"SetUpdateCountVar", kUpdateCountGuid, kStoredRuntime},
      {u"AppliedMemoryProfile", kAppliedProfileGuid, kStoredRuntime, {1}},
      {u"FwUpdCapGuid", kCapsuleGuidVendor, kStoredRuntime},
      {kPcrBitmapName, kPcrBitmapGuid, kStoredRuntime, {1}},
      {u"ForceCsmEnable", kSetupVariableGuid, kStoredRuntime, {1}},
      {kBootFlowName, kBootFlowGuid, kVolatileBootTime, {1, 0, 0, 0}},
      {kTpmBootFlowName, kTpmBootFlowGuid, kVolatileBootTime, {1, 0, 0, 0}},
      {kEnterUpdateName, kEnterUpdateGuid, kVolatileBootTime, {1}},
      {kSecureVarPresentName, kSecureVarPresentGuid, kVolatileBootTime},
      {kHddSecurityName, kHddSecurityGuid, kVolatileBootTime},
      {u"PlatformLangCodes", kGlobalVariableGuid, kVolatileRuntime},
      {u"SetupMode", kGlobalVariableGuid, kVolatileRuntime, {1}},
  };
}

enum class Damage { Missing, Short, Long, Random };

// Near the most that the board's flash holds in one variable, and more than any of them holds on its own.
constexpr size_t kLongSize = 32 * 1024;

// The value that a power-on finds in place of `usual`; nothing for a missing one.
std::optional<Buffer> Damaged(Damage damage, const Buffer& usual, size_t kept, std::mt19937& random) {
  const auto noise = [&](size_t size) {
    Buffer bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
  };
  switch (damage) {
    case Damage::Missing: return std::nullopt;
    case Damage::Short: return Buffer(usual.begin(), usual.begin() + static_cast<ptrdiff_t>(usual.size() / 2));
    case Damage::Long: return ByteWriter().Append(usual).Append(noise(kLongSize - usual.size())).Finish();
    case Damage::Random: {
      Buffer value = noise(std::max<size_t>(usual.size(), 16));
      std::copy_n(usual.begin(), std::min(kept, usual.size()), value.begin());
      return value;
    }
  }
  return std::nullopt;
}

// Puts `variable` in the store in place of the one of its name, where the firmware keeps its kind: volatile ones first.
std::vector<sim::Variable> With(std::vector<sim::Variable> store, const ReadVariableCase& it,
                                const std::optional<Buffer>& value) {
  std::erase_if(store, [&](const sim::Variable& v) { return v.name == it.name && v.guid == it.guid; });
  if (!value || value->empty()) return store;
  const sim::Variable variable{it.name, it.guid, it.attributes, *value};
  const bool stored = it.attributes & EFI_VARIABLE_NON_VOLATILE;
  store.insert(stored ? store.end() : store.begin(), variable);
  return store;
}

class EachReadVariable : public testing::TestWithParam<ReadVariableCase> {};

TEST_P(EachReadVariable, MissingShortLongOrRandomStillBootsAndOpensTheSetup) {
  const ReadVariableCase& it = GetParam();
  // A board that has booted before and saved a change: its store is what the damage is done to.
  sim::PowerCycle([] {
    PoweredBoard board;
    board.ChangeAndSave();
  });
  const std::vector<sim::Variable> saved = sim::NonVolatileVariables();
  const auto found =
      std::ranges::find_if(saved, [&](const sim::Variable& v) { return v.name == it.name && v.guid == it.guid; });
  const Buffer usual = found != saved.end() ? found->value : it.example;

  std::mt19937 random(0x5EED);
  for (const Damage damage : {Damage::Missing, Damage::Short, Damage::Long, Damage::Random}) {
    SCOPED_TRACE(testing::Message() << "damage " << static_cast<int>(damage) << " of " << usual.size() << " bytes");
    if (damage == Damage::Short && usual.size() < 2) continue;
    sim::ReplaceVariables(With(saved, it, Damaged(damage, usual, it.kept, random)));
    sim::PowerCycle([] {
      PoweredBoard board;
      ASSERT_TRUE(board.EnterSetup());
      board.Wander();
      EXPECT_TRUE(board.InSetup());
      EXPECT_TRUE(board.LeaveSetupAndBoot());
    });
  }
}

INSTANTIATE_TEST_SUITE_P(ReadByTheSystem, EachReadVariable, testing::ValuesIn(ReadVariables()),
                         [](const testing::TestParamInfo<ReadVariableCase>& info) {
                           std::string name = Narrow(info.param.name);
                           std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                           return name;
                         });

}  // namespace

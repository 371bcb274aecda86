// The board's profile component: the bytes of a profile, and the working values that it saves and puts back through
// the setup's access protocol, here a stand-in that holds a few stores.
#include <gmock/gmock.h>

#include <map>

#include "board/settings_profiles/settings_profiles.h"
#include "platform/owners.h"
#include "platform/protocols/setup_variable_access.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/variables/setup.h"
#include "tests/sim/firmware.h"

namespace {

using namespace board;
using testing::ElementsAre;

constexpr UINT64 kImport = 0;
constexpr UINT64 kExport = 1;

// The setup's working copies, by name.
std::map<std::u16string, Buffer> gWorking;

EFI_STATUS EFIAPI WorkingBuffer(const CHAR16* name, const EFI_GUID* guid, void** buffer, UINTN* size) {
  const auto found = gWorking.find(name);
  const bool known = std::ranges::any_of(ProfileStores(), [&](const ProfileStore& store) {
    return std::u16string_view(store.name) == name && store.guid == *guid;
  });
  if (found == gWorking.end() || !known) return EFI_NOT_FOUND;
  *buffer = found->second.data();
  *size = found->second.size();
  return EFI_SUCCESS;
}

class ProfileComponent : public testing::Test {
 protected:
  ProfileComponent() {
    gWorking = {{u"Setup", Buffer(456, 1)}, {u"KFan", Buffer(34, 2)}, {u"BoardSetup", Buffer(68, 3)}};
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(InstallProtocol(handle, &setup_), EFI_SUCCESS);
  }

  // What an export gives, and the pool buffer freed.
  Buffer Export() {
    UINTN size = 0;
    void* buffer = nullptr;
    EXPECT_EQ(SettingsProfileCallback(kExport, &size, &buffer), 0);
    const PoolPtr<UINT8> owned(static_cast<UINT8*>(buffer));
    return ToBuffer(BytesAt(owned.get(), size));
  }

  INT64 Import(Buffer file) {
    UINTN size = file.size();
    void* buffer = file.data();
    return SettingsProfileCallback(kImport, &size, &buffer);
  }

  sim::Firmware firmware;
  SETUP_VARIABLE_ACCESS_PROTOCOL setup_{.GetSetupVariableBuffer = WorkingBuffer};
};

TEST_F(ProfileComponent, ASavedProfileBringsTheWorkingValuesBack) {
  const Buffer saved = Export();
  const ParsedProfile parsed = ParseProfileFile(saved);
  ASSERT_EQ(parsed.verdict, ProfileVerdict::Usable);
  std::vector<std::string> names;
  for (const ProfileVariable& variable : parsed.variables) names.push_back(Narrow(variable.name));
  EXPECT_THAT(names, ElementsAre("Setup", "KFan", "BoardSetup")) << "the stores that the setup holds, in order";

  const auto before = gWorking;
  for (auto& [name, value] : gWorking) std::ranges::fill(value, 0x55);
  EXPECT_EQ(Import(saved), 0);
  EXPECT_EQ(gWorking, before);
}

TEST_F(ProfileComponent, AForeignOrDamagedProfileChangesNothing) {
  const Buffer mine = Export();
  const std::vector<ProfileVariable> setup = {{u"Setup", kSetupVariableGuid, Buffer(456, 9)}};
  Buffer flipped = mine;
  flipped.back() ^= 1;
  Buffer counted = mine;
  counted[offsetof(PROFILE_FILE_HEADER, variable_count)] += 1;
  const std::pair<Buffer, INT64> cases[] = {
      {MakeProfileFile(setup, {.board_model = "OTHER BOARD"}), -2},
      {MakeProfileFile(setup, {.processor_family = "Other processors"}), -3},
      {flipped, -1},
      {counted, -1},
      {Buffer(mine.begin(), mine.end() - 1), -1},
      {Buffer(), -1},
  };
  const auto before = gWorking;
  for (const auto& [file, result] : cases) {
    EXPECT_EQ(Import(file), result);
    EXPECT_EQ(gWorking, before);
  }
}

// Only the stores that a profile carries, and only a value of the store's own size, reach the working values.
TEST_F(ProfileComponent, OnlyKnownStoresOfTheirOwnSizeAreApplied) {
  const std::vector<ProfileVariable> variables = {
      {u"Setup", kSetupVariableGuid, Buffer(456, 7)},
      {u"KFan", kSetupVariableGuid, Buffer(33, 7)},
      {u"ZOVKRMSetup", Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34"), Buffer(41, 7)},
  };
  EXPECT_EQ(Import(MakeProfileFile(variables)), 0);
  EXPECT_EQ(gWorking[u"Setup"], Buffer(456, 7));
  EXPECT_EQ(gWorking[u"KFan"], Buffer(34, 2));
  EXPECT_EQ(gWorking.count(u"ZOVKRMSetup"), 0u);
}

TEST(ProfileFile, ChecksItsSumWithTheStandardCrc) {
  EXPECT_EQ(ProfileCrc32(ElementBytes(std::string_view("123456789"))), 0xCBF43926u);
}

}  // namespace

#include "boot/secure_boot.h"

#include <gtest/gtest.h>

#include "engine/hooks.h"
#include "platform/uefi/global_variables.h"
#include "platform/uefi/image_security.h"
#include "platform/variables.h"
#include "tests/boot/hash_service.h"
#include "tests/support/sim_board.h"

namespace {

Buffer List(const Sha256Digest& key, UINT32 signature_size = 48, UINT32 header_size = 0,
            EFI_GUID type = kCertX509Guid) {
  return ByteWriter()
      .Write(EFI_SIGNATURE_LIST{type, 76, header_size, signature_size})
      .Write(EFI_GUID{})
      .Write(key)
      .Finish();
}

Buffer operator+(const Buffer& a, const Buffer& b) { return ByteWriter().Append(a).Append(b).Finish(); }

TEST(SecureBoot, TheStateFollowsTheKeyVariableAndStaysWhenThatIsNotValid) {
  SimBoard machine;
  machine.PowerOn();
  InstallHashService();
  const Buffer factory = List({1}), own = List({2}), well_known = List(gWellKnownKeyDigests[1]);
  machine.firmware.PresetVariable({u"dbDefault", kGlobalVariableGuid, kVolatileRuntime, factory});

  const std::pair<Buffer, KeyState> steps[] = {
      {{}, KeyState::Absent},
      {own, KeyState::Present},
      {factory, KeyState::Default},
      {own + factory, KeyState::DefaultAndMore},
      {factory + well_known, KeyState::WellKnownKey},
      // Not valid.
      {List({2}, 48, 4), KeyState::WellKnownKey},
      {List({2}, 48, 0, kGlobalVariableGuid), KeyState::WellKnownKey},
      // Sizes that must not reach the hash service, and a last list that is cut short.
      {List({2}, 15), KeyState::Present},
      {factory + List({2}, 49), KeyState::DefaultAndMore},
      {own + Buffer(well_known.begin(), well_known.end() - 1), KeyState::Present},
  };
  for (const auto& [db, state] : steps) {
    machine.firmware.PresetVariable({u"db", kImageSecurityDatabaseGuid, kStoredRuntime, db});
    PreviousValuesLoadedHook();
    EXPECT_EQ(ReadVariable(u"SecureVarPresent", kSecureVarPresentGuid),
              (Buffer{0, 0, 0, static_cast<UINT8>(state), 0, 0}))
        << testing::PrintToString(db);
  }
}

}  // namespace

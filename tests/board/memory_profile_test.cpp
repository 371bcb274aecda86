// The memory-profile stand-in keeps the applied profile for the following starts.
#include <gtest/gtest.h>

#include "board/memory_profile/memory_profile.h"
#include "platform/protocols/memory_profile.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "tests/support/sim_board.h"

namespace {

UINT8 CurrentAfterRestart() {
  EXPECT_EQ(board::MemoryProfileEntry(nullptr, nullptr), EFI_SUCCESS);
  return board::CurrentMemoryProfile().current;
}

TEST(BoardMemoryProfile, TheAppliedProfileOutlastsAPowerOn) {
  SimBoard machine;
  auto* profiles = LocateProtocol<MEMORY_PROFILE_PROTOCOL>();
  ASSERT_TRUE(profiles);
  EXPECT_EQ(board::CurrentMemoryProfile().current, kNoCurrentMemoryProfile);
  ASSERT_EQ(profiles->ApplyProfile(1), EFI_SUCCESS);
  EXPECT_EQ(CurrentAfterRestart(), 1);
  // "Disabled", the option past the profiles, is kept too.
  ASSERT_EQ(profiles->ApplyProfile(2), EFI_SUCCESS);
  EXPECT_EQ(CurrentAfterRestart(), kNoCurrentMemoryProfile);
}

}  // namespace

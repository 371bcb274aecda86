// The one rule for whether the firmware's network stack runs, read by the board's boot manager and by the update.
#include "platform/variables/network_stack.h"

#include <gtest/gtest.h>

namespace {

Buffer StackWith(UINT8 enabled) {
  NETWORK_STACK_VARIABLE stack{};
  stack.enabled = enabled;
  return ToBuffer(BytesOf(stack));
}

Buffer SetupWith(OptionRomPolicy roms) {
  SETUP_VARIABLE setup{};
  setup.network_roms = roms;
  return ToBuffer(BytesOf(setup));
}

TEST(NetworkStackRule, RunsOnlyWithTheSwitchOnAndUefiDriversFirst) {
  const Buffer on = StackWith(kNetworkStackOn);
  const Buffer uefi_first = SetupWith(OptionRomPolicy::UefiFirst);
  EXPECT_TRUE(NetworkStackOn(on, uefi_first));

  EXPECT_FALSE(NetworkStackOn(StackWith(0), uefi_first));
  EXPECT_FALSE(NetworkStackOn(StackWith(2), uefi_first));
  for (const auto roms : {OptionRomPolicy::Ignore, OptionRomPolicy::UefiOnly, OptionRomPolicy::LegacyOnly,
                          OptionRomPolicy::LegacyFirst}) {
    EXPECT_FALSE(NetworkStackOn(on, SetupWith(roms))) << static_cast<int>(roms);
  }
}

TEST(NetworkStackRule, AVariableTooShortForItsMemberCountsAsOff) {
  const Buffer on = StackWith(kNetworkStackOn);
  const Buffer setup = SetupWith(OptionRomPolicy::UefiFirst);
  const Bytes setup_up_to_roms = Bytes(setup).first(offsetof(SETUP_VARIABLE, network_roms));
  EXPECT_FALSE(NetworkStackOn({}, setup));
  EXPECT_FALSE(NetworkStackOn(on, {}));
  EXPECT_FALSE(NetworkStackOn(on, setup_up_to_roms));
  EXPECT_TRUE(NetworkStackOn(Bytes(on).first(1), Bytes(setup).first(offsetof(SETUP_VARIABLE, network_roms) + 1)));
}

}  // namespace

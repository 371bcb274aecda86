#include "boot/passwords/system_passwords.h"

#include <gmock/gmock.h>

#include "engine/hooks.h"
#include "engine/installed_passwords.h"
#include "platform/protocols/password_events.h"
#include "platform/variables.h"
#include "platform/variables/system_access.h"
#include "tests/sim/power_cycle.h"
#include "tests/support/sim_board.h"
#include "tests/support/ui_provider.h"

namespace {

Buffer Encoded(std::u16string_view password) { return DuplicateEncodedPassword(password, 40); }

void Install(const Buffer& first, const Buffer& second) {
  WriteVariable(kEngineSettingsName, kEngineSettingsGuid, kStoredBootTime,
                ByteWriter().Append(first).Append(second).U8(0).Finish());
}

void StartPowerOn(SimBoard& machine) {
  machine.firmware.Start([&] { machine.PowerOn(); });
}

bool Shows(SimBoard& machine, std::u16string_view text) {
  return machine.firmware.RunUntil([&] { return machine.text->Shows(text); }, 20s);
}

TEST(SystemPasswords, WhatIsTypedDecidesTheAccess) {
  Buffer not_encoded = ByteWriter().Utf16z(u"PLAIN").Finish();
  not_encoded.resize(40);
  const struct {
    Buffer first, second;
    std::u16string_view typed;
    AccessLevel level;
  } cases[] = {
      {Encoded(u"one"), Encoded(u""), u"ONE\r", AccessLevel::Full},
      {Encoded(u"one"), Encoded(u"Two"), u"onx\be\r", AccessLevel::Restricted},
      {Encoded(u"one"), Encoded(u"Two"), u"bad\r\r\r\rtWO\r", AccessLevel::Full},
      {Encoded(u"same"), Encoded(u"same"), u"same\r", AccessLevel::Full},
      {Encoded(u"12345678901234567890"), Encoded(u""), u"123456789012345678901\r", AccessLevel::Full},
      {not_encoded, Encoded(u"two"), u"plain\r", AccessLevel::Restricted},
  };
  for (const auto& it : cases) {
    sim::PowerCycle([&] {
      SimBoard machine;
      Install(it.first, it.second);
      StartPowerOn(machine);
      ASSERT_TRUE(Shows(machine, u"Enter Password"));
      for (int i = 0; i < 4; ++i) machine.keyboard->PressSlowly({u'x', sim::key::kEscape});
      machine.keyboard->TypeSlowly(it.typed);
      ASSERT_EQ(machine.firmware.Finish(), sim::Outcome::Returned) << machine.text->Dump();
      EXPECT_EQ(gSystemAccessLevel, it.level);
      EXPECT_EQ(ReadVariableAs<UINT8>(u"SystemAccess", kSystemAccessGuid), it.level == AccessLevel::Restricted);
      EXPECT_FALSE(machine.text->Shows(u"Password"));
    });
  }
}

TEST(SystemPasswords, ThreeWrongEntriesStopTheMachineWithTheErrorShown) {
  SimBoard machine;
  Install(Encoded(u"one"), Encoded(u""));
  StartPowerOn(machine);
  ASSERT_TRUE(Shows(machine, u"Enter Password"));
  // An empty entry must not match the password that is not installed.
  machine.keyboard->TypeSlowly(u"\r\rtwo\r\rsix\r\rone\r");
  EXPECT_EQ(machine.firmware.Finish(20s), sim::Outcome::Running);
  EXPECT_TRUE(machine.text->Shows(u"Invalid Password") && machine.text->Showed(u"***"));
  EXPECT_FALSE(machine.text->Showed(u"two"));
  EXPECT_THAT(machine.firmware.StatusCodes(),
              testing::ElementsAre(sim::StatusCode{1, 0x03051006}, sim::StatusCode{0x80000002, 0x03051001}));
}

TEST(SystemPasswords, TheSecondAloneIsAskedForAtSetupEntry) {
  SimBoard machine({BoardPart::KeyCodeInput});
  Install(Encoded(u""), Encoded(u"two"));
  machine.PowerOn();
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::None);
  machine.keyboard->TypeSlowly(u"two\r");
  SetupEntryHook();
  EXPECT_TRUE(machine.text->Showed(u"Enter Password"));
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::Full);
}

TEST(SystemPasswords, AKeyboardThatComesAfterTheConsoleDoesNotSkipThePassword) {
  SimBoard machine;
  Install(Encoded(u"one"), Encoded(u""));
  auto* keyboard = std::exchange(gST->ConIn, nullptr);
  machine.PowerOn();
  gST->ConIn = keyboard;
  machine.firmware.Start([&] { machine.Post().RunPostFlow(); });
  EXPECT_TRUE(Shows(machine, u"Enter Password"));
}

TEST(SystemPasswords, ThePolicyCanSkipThePromptUnlessTheVariableInsistsAndAProviderTakesItOver) {
  SimBoard machine;
  Install(Encoded(u"one"), Encoded(u""));
  POST_POLICY_DATA policy{.in_force = 1};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &policy);
  UiProviderStandIn provider;
  provider.protocol.UiPromptPassword = [](PasswordOccasion, UINTN* tries, UINTN)
                                           EFIAPI -> UINT32 { return *tries == 3; };
  machine.PowerOn();
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::None);

  WriteVariable(u"CheckUserPSW", kCheckUserPasswordGuid, kVolatileBootTime, Buffer{1});
  EXPECT_TRUE(PostPasswordCheckHook());
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::Restricted);
}

}  // namespace

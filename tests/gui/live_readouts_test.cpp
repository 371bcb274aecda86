#include <gtest/gtest.h>

#include "board/sensors/sensors.h"
#include "gui/system/board_profile.h"
#include "gui/system/live_readouts.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/text.h"
#include "tests/support/sim_board.h"

namespace {

using namespace readout_prompt;

constexpr EFI_PHYSICAL_ADDRESS kChipSelect = 0xF80C2040;
constexpr EFI_PHYSICAL_ADDRESS kFirstTimings = 0xF80C2200;
constexpr UINT32 kMailboxReady = 1u << 31;

class LiveReadouts : public testing::Test {
 protected:
  LiveReadouts() { board::HoldSensorReadings(); }

  std::u16string Readout(EFI_STRING_ID prompt, UINT32 channel) {
    CHAR16* text = nullptr;
    EXPECT_EQ(gBoardProfile.format_live_readout(prompt, channel, &text), EFI_SUCCESS);
    const std::u16string shown(BoundedText(text));
    gBS->FreePool(text);
    return shown;
  }

  std::optional<UINT8> Marks(EFI_STRING_ID prompt) {
    UINT8 marks = 0;
    return gBoardProfile.is_live_readout_question(prompt, &marks) ? std::optional(marks) : std::nullopt;
  }

  // The mailbox answers `value` a little after it is asked.
  void AnswerMailbox(UINT32 value) {
    machine_.firmware.After(25us, [value] {
      hardware::WritePhysical32(hardware::kDramMailboxIndex,
                                hardware::ReadPhysical32(hardware::kDramMailboxIndex) | kMailboxReady);
      hardware::WritePhysical32(hardware::kDramMailboxData, value);
    });
  }

  SimBoard machine_;
  board::SensorReadings& readings_ = board::CurrentSensorReadings();
};

TEST_F(LiveReadouts, ABoardOfNoKnownKindHasNoneAndTouchesNoRegister) {
  EXPECT_EQ(Marks(kCasLatency), std::nullopt);
  EXPECT_EQ(Marks(kTimingSummary), std::nullopt);
  EXPECT_EQ(Readout(kCasLatency, 0), u"xxxxx");
  EXPECT_EQ(Readout(kFirstRefreshRate, 1), u"xxxxx");
  EXPECT_TRUE(machine_.firmware.Machine().memory.empty());
}

TEST_F(LiveReadouts, ThePlatformKindAndItsFlagComeFromOneByte) {
  readings_.platform_kind = 0x83;
  UINT8 kind = 0;
  UINT8 flag = 0;
  EXPECT_EQ(ReadPlatformKind(&kind, &flag), EFI_SUCCESS);
  EXPECT_EQ(kind, kPlatformIndexedChannelsSwapped);
  EXPECT_EQ(flag, 1);

  machine_.firmware.Machine().cpuid[0x80000001] = {0x00800F82};
  EXPECT_TRUE(IsFamily17Model08Cpu());
  machine_.firmware.Machine().cpuid[0x80000001] = {0x00800F12};
  EXPECT_FALSE(IsFamily17Model08Cpu());
}

TEST_F(LiveReadouts, ChannelSelectTimingsReadTheirFieldOfTheChosenChannel) {
  readings_.platform_kind = kPlatformChannelSelect;
  hardware::WritePhysical32(hardware::kDramChannelSelect, 0x100);
  hardware::WritePhysical32(kChipSelect, 1);
  hardware::WritePhysical32(kFirstTimings, 22 | 22 << 8 | 21 << 16 | 52 << 24);

  EXPECT_EQ(Marks(kCasLatency), 1);
  EXPECT_EQ(Marks(kLastRefreshRate), 1);
  EXPECT_EQ(Marks(kTimingSummary), 255);
  EXPECT_EQ(Marks(1999), std::nullopt);
  EXPECT_EQ(Readout(kCasLatency, 0), u"   22");
  EXPECT_EQ(Readout(kRowActive, 1), u"   52");
  EXPECT_EQ(hardware::ReadPhysical32(hardware::kDramChannelSelect), 0x101u);
  // The marks beside a question show these readings, one for each channel.
  EXPECT_EQ(GetIndicatorText(kRowPrecharge, 0), u"   21");
  EXPECT_EQ(GetIndicatorText(kRowPrecharge, 2), u"xxxxx");
}

TEST_F(LiveReadouts, MailboxTimingsShowFixedTextsAndASilentMailboxIsNotWaitedForForever) {
  readings_.platform_kind = kPlatformChannelSelect;
  const std::tuple<EFI_STRING_ID, UINT32, std::u16string> cases[] = {
      {kFirstRefreshInterval, 7, u"   40"},
      {kLastRefreshInterval, 2, u"    0"},
      {kFirstRefreshRate, 49, u" 53.3"},
      {kLastRefreshRate, 127, u" 26.7"},
  };
  for (const auto& [prompt, value, shown] : cases) {
    AnswerMailbox(value);
    EXPECT_EQ(Readout(prompt, 0), shown) << prompt;
    machine_.firmware.RunFor(1ms);
  }

  const auto asked = machine_.firmware.Now();
  EXPECT_EQ(Readout(kFirstRefreshRate, 0), u"xxxxx");
  EXPECT_LT(machine_.firmware.Now() - asked, 10ms);
}

TEST_F(LiveReadouts, IndexedKindsReachEachChannelAtItsBase) {
  hardware::WritePhysical32(hardware::kSystemRegisterData, 1 | 19 << 16);
  for (const auto& [kind, channel, index] : {std::tuple{kPlatformIndexedChannels, 0u, 0x50204u},
                                             {kPlatformIndexedChannels, 1u, 0x150204u},
                                             {kPlatformIndexedChannelsSwapped, 0u, 0x150204u}}) {
    readings_.platform_kind = kind;
    EXPECT_EQ(Marks(kRasToCasDelay), 1);
    EXPECT_EQ(Readout(kRasToCasDelay, channel), u"   19");
    EXPECT_EQ(hardware::ReadPhysical32(hardware::kSystemRegisterIndex), index);
  }
}

}  // namespace

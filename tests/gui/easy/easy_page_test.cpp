// The easy page: the modes its arrows offer, its memory profile, and its boot priority list with what a drag does to
// "BootOrder", seen by a user who opens the page during POST.
#include <gmock/gmock.h>

#include <algorithm>

#include "board/memory_profile/memory_profile.h"
#include "engine/setup_data.h"
#include "engine/variables/cache.h"
#include "gui/easy/easy_page.h"
#include "gui/easy/easy_state.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/page_display.h"
#include "platform/protocols/memory_profile.h"
#include "platform/variables.h"
#include "platform/variables/overclock.h"
#include "platform/variables/setup.h"
#include "resources/string_ids.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
namespace key = sim::key;

constexpr UINT8 kPowerSaving = 0, kNormal = 1, kOptimal = 2, kCustomized = 3;

TEST(TuningArrows, CycleAmongTheModesThePlatformAllowsAndNeverChooseCustomized) {
  struct Case {
    TuningPlatform platform;
    UINT8 from;
    UINT8 previous;
    UINT8 next;
  };
  const TuningPlatform plain{};
  const TuningPlatform flagged_kind_1{.kind = 1, .flag = 1};
  const TuningPlatform kind_1{.kind = 1};
  const TuningPlatform kind_2{.kind = 2};
  const TuningPlatform kind_3{.kind = 3};
  const TuningPlatform that_processor{.family_17_model_08 = true};
  const Case cases[] = {
      {plain, kPowerSaving, kOptimal, kNormal},
      {plain, kNormal, kPowerSaving, kOptimal},
      {plain, kOptimal, kNormal, kPowerSaving},
      {plain, kCustomized, kOptimal, kPowerSaving},
      // Without Optimal.
      {flagged_kind_1, kNormal, kPowerSaving, kPowerSaving},
      {flagged_kind_1, kPowerSaving, kNormal, kNormal},
      {flagged_kind_1, kCustomized, kNormal, kPowerSaving},
      {kind_2, kPowerSaving, kNormal, kNormal},
      {kind_1, kNormal, kPowerSaving, kOptimal},
      // Without Power Saving.
      {kind_3, kNormal, kOptimal, kOptimal},
      {kind_3, kOptimal, kNormal, kNormal},
      {kind_3, kCustomized, kOptimal, kNormal},
      {that_processor, kNormal, kOptimal, kOptimal},
      {that_processor, kCustomized, kOptimal, kNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.platform.kind) << " flag " << int(c.platform.flag)
                                    << " processor " << c.platform.family_17_model_08 << " from " << int(c.from));
    EXPECT_EQ(PreviousTuningMode(c.from, kTuningModes, c.platform), c.previous);
    EXPECT_EQ(NextTuningMode(c.from, kTuningModes, c.platform), c.next);
  }
}

// The protocol's answer gives the options; the one applied is chosen, else "Disabled".
TEST(MemoryProfile, OffersTheCarriedProfilesAndDisabled) {
  SimBoard machine;
  constexpr EFI_STRING_ID kFirst = str::kEasyFirstProfile, kSecond = str::kEasySecondProfile,
                          kOff = str::kEasyProfileDisabled;
  struct Case {
    UINT8 kinds;
    UINT8 applied;  // A profile of the modules, or kNoCurrentMemoryProfile.
    std::vector<EFI_STRING_ID> options;
    UINT16 chosen;
    UINT16 chosen_when_forced;
  };
  const Case cases[] = {
      {kNoMemoryProfile, 0, {kOff}, 0, 0},
      {kFirstMemoryProfileOnly, kNoCurrentMemoryProfile, {kFirst, kOff}, 1, 1},
      {kFirstMemoryProfileOnly, 0, {kFirst, kOff}, 0, 1},
      {kSecondMemoryProfileOnly, 1, {kSecond, kOff}, 0, 1},
      {kBothMemoryProfiles, 1, {kFirst, kSecond, kOff}, 1, 2},
      {kBothMemoryProfiles, kNoCurrentMemoryProfile, {kFirst, kSecond, kOff}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kinds " << int(c.kinds) << " applied " << int(c.applied));
    board::CurrentMemoryProfile() = {c.kinds, c.applied};
    RefreshMemoryProfile(false);
    EXPECT_THAT(CurrentMemoryProfileChoice().options, ElementsAreArray(c.options));
    EXPECT_EQ(CurrentMemoryProfileChoice().selection, c.chosen);
    RefreshMemoryProfile(true);
    EXPECT_EQ(CurrentMemoryProfileChoice().selection, c.chosen_when_forced);
  }
}

TEST(MemoryProfile, WithoutTheProtocolOnlyDisabledIsOffered) {
  SimBoard machine({BoardPart::MemoryProfile});
  ASSERT_EQ(LocateProtocol<MEMORY_PROFILE_PROTOCOL>(), nullptr);
  RefreshMemoryProfile(false);
  EXPECT_THAT(CurrentMemoryProfileChoice().options, ElementsAre(str::kEasyProfileDisabled));
  EXPECT_EQ(CurrentMemoryProfileChoice().selection, 0);
}

class EasyPage : public testing::Test {
 protected:
  static constexpr UINT16 kUnused = 0xFFFF;

  // Options 1, 2 and 5 may be booted; 3 is hidden and 4 inactive. The order has an unused slot too, which the power-on
  // keeps where the hidden option goes.
  EasyPage() {
    for (UINT16 number : {1, 2, 5}) StoreBootOption(number, MakeOption(disk.PathTo(u"\\system.efi")));
    StoreBootOption(3, MakeOption(disk.PathTo(u"\\recovery.efi"), LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN));
    StoreBootOption(4, MakeOption(disk.PathTo(u"\\old.efi"), 0));
    StoreOrder({1, kUnused, 3, 2, 4, 5});
  }

  void SetStoredSetup(Bytes setup) {
    ASSERT_EQ(WriteVariable(kSetupVariableName, kSetupVariableGuid, kStoredRuntime, setup), EFI_SUCCESS);
  }

  void StartInEasyMode() {
    Buffer setup = ReadVariable(kSetupVariableName, kSetupVariableGuid).value();
    setup[offsetof(SETUP_VARIABLE, start_in_easy_mode)] = 1;
    SetStoredSetup(setup);
  }

  void EnterSetup() {
    machine.PowerOn();
    machine.keyboard->Press(key::kDelete);
    machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
    machine.firmware.RunFor(1s);
  }

  void Press(sim::Key pressed) {
    machine.keyboard->Press(pressed);
    machine.firmware.RunFor(500ms);
  }

  static std::vector<UINT16> CachedOrder() { return ReadArray<UINT16>(GetCachedVariable(var::kBootOrder)); }

  static std::vector<MENU_NODE*> Entries() {
    std::vector<MENU_NODE*> entries;
    MENU_NODE* list = EasyNode(easy_key::kBootList);
    for (MENU_NODE* entry = list ? list->first_child : nullptr; entry; entry = entry->next) entries.push_back(entry);
    return entries;
  }

  // The entries' numbers from the top of the list down, as the user sees them.
  static std::vector<UINT32> ShownNumbers() {
    std::vector<MENU_NODE*> entries = Entries();
    std::ranges::sort(entries, {}, [](const MENU_NODE* entry) { return entry->View()->GetAbsoluteY(); });
    std::vector<UINT32> numbers;
    for (const MENU_NODE* entry : entries) numbers.push_back(entry->item->data->text_or_value);
    return numbers;
  }

  static sim::Position MiddleOf(const MENU_NODE& node) {
    const CView& view = *node.View();
    return {view.GetAbsoluteX() + view.GetWidth() / 2, view.GetAbsoluteY() + view.GetHeight() / 2};
  }

  // Drags the top entry onto the lower half of the one below it.
  void DragTopEntryDownOne() {
    std::vector<MENU_NODE*> entries = Entries();
    ASSERT_GE(entries.size(), 2u);
    std::ranges::sort(entries, {}, [](const MENU_NODE* entry) { return entry->View()->GetAbsoluteY(); });
    sim::Position onto = MiddleOf(*entries[1]);
    onto.y += entries[1]->View()->GetHeight() / 4;
    machine.pointer->Drag(MiddleOf(*entries[0]), onto);
    machine.firmware.RunFor(1s);
  }

  SimBoard machine;
  sim::Disk disk;
};

TEST_F(EasyPage, ListsTheBootableOptionsAndADragMovesOnlyTheirSlots) {
  StartInEasyMode();
  EnterSetup();
  ASSERT_EQ(GetShownPage(), GetEasyPage());
  const std::vector<UINT16> before = CachedOrder();
  const std::vector<size_t> listed = ListedBootSlots(before);
  ASSERT_EQ(listed.size(), 3u);
  std::vector<UINT32> shown;
  for (const size_t slot : listed) shown.push_back(before[slot]);
  EXPECT_THAT(shown, ElementsAre(1, 2, 5));
  EXPECT_EQ(ShownNumbers(), shown);
  // Whatever the order holds: neither an unused slot nor a hidden or inactive option is listed.
  EXPECT_THAT(ListedBootSlots(std::vector<UINT16>{4, 1, kUnused, 3, 9, 5}), ElementsAre(1, 5));

  DragTopEntryDownOne();
  EXPECT_THAT(ShownNumbers(), ElementsAre(2, 1, 5));
  // The page keeps the order until it is left; the hidden and unused slots keep their numbers.
  std::vector<UINT16> expected = before;
  expected[listed[0]] = 2;
  expected[listed[1]] = 1;
  expected[listed[2]] = 5;
  EXPECT_EQ(QyBootOrder(), expected);
  EXPECT_EQ(CachedOrder(), before);

  // F7 takes the order into the working cache and drops the page's copy, so that nothing brings it back later.
  Press(key::F(7));
  ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  EXPECT_EQ(CachedOrder(), expected);
  EXPECT_TRUE(QyBootOrder().empty());

  // A second drag on the page, thrown away by loading the defaults there, leaves no edited order behind.
  Press(key::F(7));
  ASSERT_EQ(GetShownPage(), GetEasyPage());
  EXPECT_THAT(ShownNumbers(), ElementsAre(2, 1, 5));
  DragTopEntryDownOne();
  EXPECT_FALSE(QyBootOrder().empty());
  Press(key::F(5));
  Press(key::kEnter);
  EXPECT_TRUE(QyBootOrder().empty());
  Press(key::F(7));
  EXPECT_NE(CachedOrder(), std::vector<UINT16>());
  EXPECT_EQ(ListedBootSlots(CachedOrder()).size(), 3u);
}

TEST(BootPriority, AReportThatDoesNotHoldTheListedNumbersChangesNothing) {
  const std::vector<UINT16> order = {1, 0xFFFF, 3, 2};
  const std::vector<size_t> listed = {0, 3};
  EXPECT_EQ(PermuteListedSlots(order, listed, std::vector<UINT16>{2, 1}), (std::vector<UINT16>{2, 0xFFFF, 3, 1}));
  EXPECT_EQ(PermuteListedSlots(order, listed, std::vector<UINT16>{2, 3}), std::nullopt);
  EXPECT_EQ(PermuteListedSlots(order, listed, std::vector<UINT16>{2}), std::nullopt);
  EXPECT_EQ(PermuteListedSlots(order, std::vector<size_t>{0, 9}, std::vector<UINT16>{1, 2}), std::nullopt);
}

// An overclocking setting changed in the advanced mode makes the page's mode "Customized"; the arrows leave it, and
// the mode chosen reaches "Setup" and its two overclocking settings when the page is left.
TEST_F(EasyPage, ACustomizedModeIsLeftByTheArrowsAndTheChosenModeIsWrittenOnLeaving) {
  EnterSetup();
  ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  const auto setup = FindVariable(kSetupVariableName, kSetupVariableGuid);
  const auto overclock = FindVariable(kOverclockSettingsName, kOverclockSettingsGuid);
  ASSERT_TRUE(setup && overclock);
  constexpr UINT32 kBoost = offsetof(OVERCLOCK_SETTINGS_VARIABLE, performance_boost);
  constexpr UINT32 kLimit = offsetof(OVERCLOCK_SETTINGS_VARIABLE, power_saving);
  ASSERT_EQ(SetVariableValue(*overclock, kBoost, BytesOf(UINT8{1})), EFI_SUCCESS);
  Press(key::F(7));
  ASSERT_EQ(GetShownPage(), GetEasyPage());
  EXPECT_EQ(gTuningMode, kCustomized);
  MENU_NODE* button = EasyNode(easy_key::kTuningModeButton);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->item->data->text_or_value, str::kEasyCustomized);

  machine.pointer->Click(MiddleOf(*button));
  machine.firmware.RunFor(500ms);
  EXPECT_EQ(gTuningMode, kPowerSaving);
  EXPECT_EQ(button->item->data->text_or_value, str::kEasyPowerSaving);
  Press(key::F(7));
  ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  const Buffer setup_now = GetCachedVariable(*setup);
  const Buffer overclock_now = GetCachedVariable(*overclock);
  EXPECT_EQ(setup_now[offsetof(SETUP_VARIABLE, tuning_mode)], kPowerSaving);
  EXPECT_EQ(overclock_now[kLimit], 1);
  EXPECT_EQ(overclock_now[kBoost], 0);
  EXPECT_TRUE(gResetRequired);
}

// A "Setup" too short for the start byte and the tuning mode reads 0 there: the advanced mode opens, the page shows
// Power Saving, and leaving the page writes neither byte.
TEST_F(EasyPage, AbsentSetupBytesReadZeroAndAreNotWritten) {
  const Buffer short_setup(offsetof(SETUP_VARIABLE, start_in_easy_mode), 0);
  SetStoredSetup(short_setup);
  EnterSetup();
  ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  Press(key::F(7));
  ASSERT_EQ(GetShownPage(), GetEasyPage());
  EXPECT_EQ(gTuningMode, kPowerSaving);
  Press(key::F(7));
  ASSERT_EQ(GetShownPage(), gAdvancedFrame);
  const auto index = FindVariable(kSetupVariableName, kSetupVariableGuid);
  ASSERT_TRUE(index);
  EXPECT_EQ(GetCachedVariable(*index), short_setup);
}

}  // namespace

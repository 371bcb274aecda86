#include "engine/variables/orders.h"

#include <gtest/gtest.h>

#include "engine/variables/legacy_order.h"
#include "platform/device_path.h"
#include "platform/services.h"
#include "platform/uefi/global_variables.h"
#include "tests/support/sim_board.h"

namespace {

using Order = std::vector<UINT16>;
constexpr UINT16 D = 0xFFFE;  // Disabled
constexpr UINT16 H = 9;       // Hidden

const OptionSummary kOptions = {{{1, LOAD_OPTION_ACTIVE}, {2, LOAD_OPTION_ACTIVE}, {3, 0}, {H, LOAD_OPTION_HIDDEN}}, D};

Buffer Groups(std::vector<LEGACY_DEV_ORDER_GROUP> groups) { return SerializeLegacyOrder(groups); }

TEST(Orders, AChoiceRearrangesTheOtherSlots) {
  const struct {
    Order before;
    UINT32 slot;
    UINT16 choice;
    std::optional<Order> after;
  } cases[] = {
      {{1, 2, 3, 4}, 0, 3, Order{3, 2, 1, 4}}, {{1, 2, 3, 4}, 1, 2, Order{1, 2, 3, 4}},
      {{1, 2, 3, 4}, 0, D, Order{2, 3, 4, D}}, {{1, 2, 3, H}, 0, D, Order{2, 3, D, H}},
      {{1, 2, D, D}, 0, 3, Order{3, 2, D, D}}, {{1, 2, D, D}, 3, 1, Order{2, 1, D, D}},
      {{1, 2, D, D}, 3, 3, Order{1, 2, 3, D}}, {{D, 2, D, D}, 0, 2, Order{2, D, D, D}},
      {{1}, 2, 2, Order{1, 2, D, D}},          {{1, 2, 3, 4, 5}, 4, 1, std::nullopt},
  };
  for (const auto& [before, slot, choice, after] : cases) {
    const auto result = ConvertOrderValue(kOptions, ElementBytes(before), 2 * slot, choice);
    EXPECT_EQ(result ? std::optional(ReadArray<UINT16>(*result)) : std::nullopt, after)
        << testing::PrintToString(before) << " slot " << slot << " = " << choice;
  }
}

TEST(Orders, InactiveEntriesShowAsDisabledUpToAMalformedGroup) {
  Buffer boot = ToBuffer(ElementBytes(Order{1, 3, H, 77}));
  ShowInactiveOptionsAsDisabled(kOptions, boot);
  EXPECT_EQ(ReadArray<UINT16>(boot), (Order{1, D, H, 77}));

  // The second group is shorter than the whole value, but longer than what is left of it.
  Buffer legacy = Groups({{2, {1, 0xFF02}}, {3, {0xFF04, 5}}});
  Buffer expected = Groups({{2, {1, D}}, {3, {0xFF04, 5}}});
  legacy.pop_back();
  expected.pop_back();
  EXPECT_FALSE(ParseLegacyOrder(legacy).well_formed);
  ShowInactiveDevicesAsDisabled(D, legacy);
  EXPECT_EQ(legacy, expected);
}

TEST(Orders, DefaultLegacyGroupsFollowTheStoredSequence) {
  SimBoard machine;
  DevicePath usb_path = DevicePath().AppendNode(USB_DEVICE_PATH{});
  std::vector<EFI_HANDLE> devices(4);
  InstallProtocol(devices[3], usb_path.Get());

  const Buffer stored = Groups({{3, {2}}, {2, {0xFF03}}, {2, {1, 0}}});
  const auto arrange = [&](const Buffer& defaults) { return ArrangeDefaultLegacyOrder(defaults, stored, devices); };
  EXPECT_EQ(arrange(Groups({{2, {200, 1}}, {2, {3}}, {3, {2}}})), Groups({{3, {2}}, {2, {3}}, {2, {200, 1}}}));
  EXPECT_EQ(arrange(Groups({{2, {0, 1}}, {2, {3}}, {6, {2}}})), stored);
  EXPECT_EQ(arrange(Groups({{2, {0, 1}}})), Buffer());
  EXPECT_EQ(arrange(Buffer(stored.size(), 0)), Buffer());

  // Without the USB mark both disk groups take the same default, which would overrun the value.
  EXPECT_EQ(ArrangeDefaultLegacyOrder(Groups({{2, {0, 1}}, {2, {3}}, {3, {2}}}), stored, {}), stored);
}

}  // namespace

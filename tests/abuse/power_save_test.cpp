// A save in the graphical setup, by F10 and by the Exit tab, that meets a failing store: each of its variable writes
// fails in turn, and the power goes after each of them in turn. A failure that costs a setting reaches the user as a
// message box and not as a reset; whatever a cut leaves behind, the next power-on boots and opens the setup. The
// boot-order page's own save is held to the same.
#include <gmock/gmock.h>

#include "engine/post_status.h"
#include "gui/exit/change_log.h"
#include "gui/menu/menu_types.h"
#include "gui/pages/front_pages.h"
#include "platform/text.h"
#include "tests/abuse/power_on.h"
#include "tests/sim/core/core.h"
#include "tests/sim/power_cycle.h"
#include "tests/support/one_shot.h"
#include "tests/support/stored_options.h"
#include "toolkit/host.h"

namespace {

namespace key = sim::key;

using Save = PoweredBoard::Save;

// The writes of each way of saving the change on a board that powers on for the first time: the settings, the
// language, the boot variables and the board's stores; F10 adds the change log and the favourites.
int WritesOf(Save save) { return save == Save::ByF10 ? 22 : 20; }

std::string SaveName(Save save) { return save == Save::ByF10 ? "ByF10" : "ByExitTab"; }

class SaveWrites : public testing::TestWithParam<Save> {};

TEST_P(SaveWrites, AreCountedOnAFirstPowerOnAndEndInAReset) {
  PoweredBoard board;
  board.ChangeAndSave(GetParam());
  std::vector<std::string> names;
  for (const sim::Variable& write : board.machine.firmware.VariableWrites()) names.push_back(Narrow(write.name));
  EXPECT_EQ(names.size(), size_t(WritesOf(GetParam()))) << testing::PrintToString(names);
  EXPECT_EQ(board.machine.firmware.CurrentOutcome(), sim::Outcome::ColdReset);
}

INSTANTIATE_TEST_SUITE_P(EitherWay, SaveWrites, testing::Values(Save::ByF10, Save::ByExitTab),
                         [](const testing::TestParamInfo<Save>& info) { return SaveName(info.param); });

// One write of one way of saving.
struct SaveWrite {
  Save save;
  int write;
};

void PrintTo(const SaveWrite& it, std::ostream* out) { *out << SaveName(it.save) << " write " << it.write; }

std::vector<SaveWrite> EverySaveWrite() {
  std::vector<SaveWrite> writes;
  for (const Save save : {Save::ByF10, Save::ByExitTab}) {
    for (int n = 1; n <= WritesOf(save); ++n) writes.push_back({save, n});
  }
  return writes;
}

class EachSaveWrite : public testing::TestWithParam<SaveWrite> {
 protected:
  // Counts the save's writes from 1 and lets `at` decide each one's result.
  static void Filter(PoweredBoard& board, std::function<EFI_STATUS(int)> at) {
    board.machine.firmware.FilterWrites(
        [count = 0, at = std::move(at)](const sim::Variable&) mutable { return at(++count); });
  }
};

// A write that fails either reaches the user, who stays in the setup with the change, or costs nothing: the save goes
// on to its reset, and the next power-on shows the change.
TEST_P(EachSaveWrite, ThatFailsIsShownOrLosesNothing) {
  const auto [save, failing] = GetParam();
  const std::unique_ptr<FILE, int (*)(FILE*)> told(std::tmpfile(), std::fclose);
  sim::PowerCycle([&] {
    PoweredBoard board;
    board.ChangeAndSave(
        save, [&] { Filter(board, [failing](int n) { return n == failing ? EFI_DEVICE_ERROR : EFI_SUCCESS; }); });
    if (board.machine.firmware.CurrentOutcome() != sim::Outcome::Running) return;
    std::fputc('!', told.get());
    EXPECT_EQ(board.MessageTitle(), "ERROR");
    EXPECT_THAT(board.MessageText(), testing::HasSubstr("could not be saved"));
    // Its Ok leads back to the page that saved, and the setup's pages still show the change and take keys: the Tuning
    // tab after F10, and the My Favorites tab next to the Exit tab.
    board.Press(key::kEnter);
    EXPECT_TRUE(board.MessageTitle().empty());
    if (save == Save::ByExitTab) board.Press(key::kRight);
    EXPECT_THAT(board.ShownRows(), testing::Contains(PoweredBoard::kChangedRow));
    board.Wander();
    EXPECT_TRUE(board.InSetup());
  });
  std::rewind(told.get());
  if (std::fgetc(told.get()) == '!') return;

  PoweredBoard board;
  ASSERT_TRUE(board.EnterSetup());
  board.Press(key::kRight);
  EXPECT_THAT(board.ShownRows(), testing::Contains(PoweredBoard::kChangedRow));
}

TEST_P(EachSaveWrite, CutOffAfterItLeavesABoardThatBootsAndOpensTheSetup) {
  const auto [save, last] = GetParam();
  sim::PowerCycle([save, last] {
    PoweredBoard board;
    std::optional<std::vector<sim::Variable>> at_cut;
    board.ChangeAndSave(save, [&] {
      Filter(board, [&, last](int n) {
        if (n <= last) return EFI_SUCCESS;
        if (!at_cut) at_cut = board.machine.firmware.StoredVariables();
        return EFI_DEVICE_ERROR;  // Nothing more reaches the flash.
      });
    });
    if (at_cut) sim::ReplaceVariables(*at_cut);
  });

  PoweredBoard board;
  ASSERT_TRUE(board.EnterSetup());
  board.Wander();
  EXPECT_TRUE(board.InSetup());
  EXPECT_TRUE(board.LeaveSetupAndBoot());
}

// The boot-order page saves its order on its own when it is left with "Save & Exit Setup". Its write failing is told
// as a failure of the other saves is, and the user stays on the page with the order as edited.
TEST(BootOrderPageSave, ThatFailsIsShownAndKeepsTheUserOnThePage) {
  PoweredBoard board;
  board.disk.Files().AddFile(u"\\other.efi", board.machine.firmware.MakeApplication("other"));
  StoreBootOption(2, MakeOption(board.disk.PathTo(u"\\other.efi")));
  StoreOrder({1, 2});
  ASSERT_TRUE(board.EnterSetup());
  board.machine.firmware.FilterWrites(
      [](const sim::Variable& write) { return write.name == u"BootOrder" ? EFI_DEVICE_ERROR : EFI_SUCCESS; });

  // As the page's own keys leave it: its order edited, then its back button, then Ok on the question.
  MENU_ITEM back{.category = ItemCategory::Graphical};
  const auto leave = [&] {
    OneShot back_button([&] { ConfirmBootOrderLeave(back, nullptr); });
    back_button.Start();
    board.machine.firmware.RunFor(1s);
    ASSERT_EQ(board.MessageTitle(), "Save & Exit Setup");
    board.Press(key::kEnter);
  };
  OneShot open([&] {
    ShowBootOrderPage(back, nullptr);
    EditedBootOrder() = {2, 1};
  });
  open.Start();
  leave();
  EXPECT_EQ(board.MessageTitle(), "ERROR");
  EXPECT_THAT(board.MessageText(), testing::HasSubstr("could not be saved"));
  board.Press(key::kEnter);
  EXPECT_TRUE(board.InSetup());
  EXPECT_EQ(GetShownPage(), gBootOrderPage);
  EXPECT_EQ(StoredOrder(), (Numbers{1, 2}));

  // Once the flash takes writes again, leaving the same way saves the order that the user made.
  board.machine.firmware.FilterWrites(nullptr);
  leave();
  EXPECT_EQ(StoredOrder(), (Numbers{2, 1}));
  EXPECT_EQ(GetShownPage(), gFrontPage);
}

INSTANTIATE_TEST_SUITE_P(FromFirstToLast, EachSaveWrite, testing::ValuesIn(EverySaveWrite()),
                         [](const testing::TestParamInfo<SaveWrite>& info) {
                           return SaveName(info.param.save) + "_" + std::to_string(info.param.write);
                         });

}  // namespace

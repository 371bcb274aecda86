/*
 * Drives a simulated board the way a user would: it queues keys, lets the firmware's virtual time
 * run, and reads the result back from the setup's own page tree. EnterSetup comes first, since the
 * key walks and the save start from the setup's opening page. The readers look at global pages,
 * not at a board object, so they show whatever page is up at that moment.
 */
#include "tests/abuse/power_on.h"

#include <gmock/gmock.h>

#include "engine/post_status.h"
#include "gui/dialogs/message_box.h"
#include "gui/exit/change_log.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "tests/support/stored_options.h"
#include "tests/update/page_nodes.h"
#include "toolkit/core/application.h"
#include "toolkit/host.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/widget.h"

namespace {

constexpr auto kSettle = std::chrono::milliseconds(300);
// The constructor looks for this option as Boot0001, so the number and that name change together.
constexpr UINT16 kSystemOption = 1;

// Empty text also means that no box is up, and ChangeAndSave's last wait relies on that.
std::string BoxShows(UINT32 own_id) {
  if (!gMessageBoxPage || GetShownPage() != gMessageBoxPage) return {};
  const MENU_NODE* node = Own(gMessageBoxPage, own_id);
  const CWidget* widget = node ? node->widget.Get() : nullptr;
  const auto* text = widget ? std::get_if<std::u16string>(&widget->GetDisplayValue()) : nullptr;
  return text ? Narrow(*text) : std::string();
}

// A combo box or edit box is asked for the text on its face; other widgets give their display
// value, a number in decimal.
std::string TextOf(const MENU_NODE* node) {
  const CWidget* widget = node ? node->widget.Get() : nullptr;
  if (!widget) return {};
  if (node->widget_kind == WidgetKind::ComboBox) return Narrow(static_cast<const CComboBox*>(widget)->GetFaceText());
  if (node->widget_kind == WidgetKind::EditBox) {
    return Narrow(static_cast<const CEditBox*>(widget)->GetText().value_or(std::u16string()));
  }
  if (const auto* number = std::get_if<uint64_t>(&widget->GetDisplayValue())) return std::to_string(*number);
  const auto* text = std::get_if<std::u16string>(&widget->GetDisplayValue());
  return text ? Narrow(*text) : std::string();
}

}  // namespace

PoweredBoard::PoweredBoard(std::set<BoardPart> without) : machine(std::move(without)) {
  disk.Files().AddFile(u"\\system.efi", machine.firmware.MakeApplication("system"));
  // The system's installer left its option behind on the first power-on; later ones find it, whatever became of it.
  if (!ReadVariable(u"BootOrder", kGlobalVariableGuid) && !ReadVariable(u"Boot0001", kGlobalVariableGuid)) {
    StoreBootOption(kSystemOption, MakeOption(disk.PathTo(u"\\system.efi")));
    StoreOrder({kSystemOption});
  }
}

bool PoweredBoard::EnterSetup() {
  machine.PowerOn();
  // Pressed before the firmware starts, so that the key is already waiting when POST runs.
  if (machine.keyboard) machine.keyboard->Press(sim::key::kDelete);
  machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
  // A boot or reset ends the wait too, so a board that never opens the setup does not use up the
  // 30 seconds.
  machine.firmware.RunUntil([this] { return InSetup() || machine.firmware.CurrentOutcome() != sim::Outcome::Running; },
                            std::chrono::seconds(30));
  machine.firmware.RunFor(std::chrono::seconds(1));
  return InSetup();
}

bool PoweredBoard::InSetup() const {
  return gInGraphicalSetup && machine.firmware.CurrentOutcome() == sim::Outcome::Running;
}

void PoweredBoard::Press(sim::Key key) {
  if (machine.keyboard) machine.keyboard->Press(key);
  machine.firmware.RunFor(kSettle);
}

void PoweredBoard::Wander() {
  for (const sim::Key key : {sim::key::kRight, sim::key::kDown, sim::key::kEnter, sim::key::kEscape}) Press(key);
}

void PoweredBoard::WalkEveryTab() {
  constexpr int kTabs = 8;
  for (int tab = 0; tab < kTabs; ++tab) {
    for (const sim::Key key : {sim::key::kRight, sim::key::kDown, sim::key::kEnter, sim::key::kEscape}) Press(key);
  }
}

// A failed ASSERT returns from this function only: the caller goes on, possibly without `armed`
// having run.
void PoweredBoard::ChangeAndSave(Save save, const std::function<void()>& armed) {
  ASSERT_TRUE(EnterSetup());
  for (const sim::Key pressed :
       {sim::key::kRight, sim::key::kDown, sim::key::kEnter, sim::key::kDown, sim::key::kEnter}) {
    Press(pressed);
  }
  ASSERT_THAT(ShownRows(), testing::Contains(kChangedRow));
  if (save == Save::ByF10) {
    Press(sim::key::F(10));
    ASSERT_EQ(GetShownPage(), gSaveResetPage);
  } else {
    // From the Tuning tab past the Start and My Favorites tabs to the Exit tab, whose second row saves and exits.
    for (const sim::Key pressed :
         {sim::key::kLeft, sim::key::kLeft, sim::key::kLeft, sim::key::kDown, sim::key::kEnter}) {
      Press(pressed);
    }
    ASSERT_EQ(MessageTitle(), "Save & Exit Setup");
  }
  armed();
  // Cleared after `armed`, so the log holds only what the last Ok writes; the tests that count the
  // writes need this.
  machine.firmware.VariableWrites().clear();
  Press(sim::key::kEnter);
  // Any titled box ends this wait, even the Exit tab's own question, so it counts on that question
  // closing while Press lets its 300 ms run.
  machine.firmware.RunUntil(
      [this] { return machine.firmware.CurrentOutcome() != sim::Outcome::Running || !MessageTitle().empty(); },
      std::chrono::seconds(10));
}

bool PoweredBoard::LeaveSetupAndBoot() {
  CApplication::GetInstance().Quit();
  const auto ended = [this] { return machine.firmware.CurrentOutcome() != sim::Outcome::Running; };
  machine.firmware.RunUntil([&] { return ended() || !gInGraphicalSetup; }, std::chrono::seconds(5));
  // The setup must first be seen to close: without the wait above, the flag still set from before
  // would end this one at once.
  machine.firmware.RunUntil([&] { return ended() || gInGraphicalSetup; }, std::chrono::seconds(30));
  if (machine.firmware.CurrentOutcome() == sim::Outcome::Booted) return true;
  return InSetup();
}

std::string PoweredBoard::MessageTitle() { return BoxShows(kMessageTitle); }
std::string PoweredBoard::MessageText() { return BoxShows(kMessageText); }

std::vector<std::string> PoweredBoard::ShownRows() {
  std::vector<std::string> rows;
  const MENU_NODE* body = gShownEnginePage ? FindPageContainer(gShownEnginePage) : nullptr;
  for (const MENU_NODE* row = body ? body->first_child : nullptr; row; row = row->next) {
    // Hidden rows and rows of other kinds are skipped; the item and the view are tested before
    // they are used.
    if (!row->HasItem() || !row->item->IsEngine(engine_item::kControlRow) || !row->View() ||
        !row->View()->IsVisible()) {
      continue;
    }
    std::string text = TextOf(row->first_child);
    // The first child holds the prompt and the second the value: "CPU Ratio" and "36x" become "CPU
    // Ratio [36x]".
    const std::string value = row->first_child ? TextOf(row->first_child->next) : std::string();
    rows.push_back(value.empty() ? text : text + " [" + value + "]");
  }
  return rows;
}

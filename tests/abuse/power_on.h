// One power-on of the whole simulated board as its user meets it: a disk with a system on it, the Delete key held to
// enter the setup, keys in the setup, and the POST flow going on once the setup is left.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"

class PoweredBoard {
 public:
  explicit PoweredBoard(std::set<BoardPart> without = {});

  // Powers on with Delete held and lets the first page come up; false when the setup did not open.
  bool EnterSetup();
  bool InSetup() const;

  void Press(sim::Key key);
  // A key or two that move about the first pages and open a list.
  void Wander();
  // Each tab of the frame in turn, and on each the row under the first one opened and left with Esc.
  void WalkEveryTab();

  // The two ways in which a user saves: F10 and Ok on its list of changes, or "Save Changes & Exit" on the Exit tab
  // and Ok on its question.
  enum class Save { ByF10, ByExitTab };

  // As a user does it: the Tuning tab's CPU ratio goes to its next value, and then the save. `armed` runs just before
  // the last Ok, so that only the save's own writes meet what it sets up. Returns once the machine resets or a message
  // box is up.
  void ChangeAndSave(
      Save save = Save::ByF10, const std::function<void()>& armed = [] {});
  static constexpr const char* kChangedRow = "CPU Ratio [36x]";

  // Quits the setup's loop: the POST flow goes on to boot, or into the setup again when nothing boots. True when it
  // did one of the two.
  bool LeaveSetupAndBoot();

  // What the message box shows in its title, or an empty text when it is not the shown page.
  static std::string MessageTitle();
  static std::string MessageText();
  // The rows of the shown engine page as the screen says them: "prompt [value]", or the prompt alone.
  static std::vector<std::string> ShownRows();

  SimBoard machine;
  sim::Disk disk;
};

// The one board that all inputs of a fuzz target share: powered on, with a disk and a legacy BIOS.
#pragma once

#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/legacy_bios.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

class FuzzBoard {
 public:
  // Powers on at the first call; later ones drop the logs of the previous input.
  static void Prepare() {
    static FuzzBoard* const board = new FuzzBoard;
    board->machine_.firmware.VariableWrites().clear();
    board->machine_.firmware.Machine().traces.clear();
    board->bios_.boots.clear();
  }

 private:
  FuzzBoard() {
    bios_.AddDevice(BBS_TYPE_HARDDRIVE, "", disk_.DriveHandle());
    bios_.AddDevice(BBS_TYPE_HARDDRIVE, "Disk");
    bios_.AddDevice(BBS_TYPE_CDROM);
    StoreLegacyOrder(LegacyOrderBytes({{BBS_TYPE_HARDDRIVE, {0, 1}}}));
    machine_.PowerOn();
  }

  SimBoard machine_{{BoardPart::Graphics}};
  sim::Disk disk_;
  sim::LegacyBios bios_{machine_.firmware};
};

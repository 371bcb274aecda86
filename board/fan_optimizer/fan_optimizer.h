// A stand-in for the board's fan-optimise service: when the setup asks for a calibration (by installing the request
// GUID), it finds the lowest duty at which each fan still turns and stores it in "FanCalibrateData", with what each
// fan was calibrated as in "FanCalibrateFlag".
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

EFI_STATUS FanOptimizerEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace board

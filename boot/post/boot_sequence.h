// One pass over everything that can be booted: "BootNext", "BootOrder", and the last resorts of the boot flow.
#pragma once

#include <span>

#include "platform/uefi/base.h"

class BootSequence {
 public:
  enum class Outcome { NothingBooted, SetupRequested, FastBootGivenUp };

  Outcome Run();

  // Of the last attempt.
  EFI_STATUS Status() const { return status_; }

 private:
  Outcome TryBootOrder(std::span<const UINT16> order);
  Outcome WaitForBootOption();

  EFI_STATUS status_ = EFI_UNSUPPORTED;
  bool attempted_ = false;  // An entry of the boot order was tried, in this pass or an earlier one.
};

// Takes the place of the graphical setup in the engine's tests: the linker sends the engine's calls here.
#pragma once

#include <functional>
#include <string>

#include "platform/uefi/base.h"

struct RecordedSetup {
  std::string calls;  // What the engine has asked of a running setup.
  std::function<EFI_STATUS()> run = [] { return EFI_NOT_FOUND; };
};
inline RecordedSetup gRecordedSetup;

// What the order questions need to know of a list of load options, which the boot layer keeps.
#pragma once

#include <vector>

#include "platform/uefi/base.h"

// It has no options until the list is built.
struct OptionSummary {
  struct Option {
    UINT16 number;
    UINT32 attributes;
  };
  std::vector<Option> options;
  UINT16 disabled_number = 0xFFFF;  // Stands for "Disabled": no option has it.
};

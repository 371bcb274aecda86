// The board's record of its clocks and its memory size, kept up to date by the driver that measures them.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

// The interface is the record itself.
struct CLOCK_INFORMATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C95F8BD2-6C07-488D-95D3-603597ACFABF");

  UINT32 ProcessorClockMhz;
  UINT32 ProcessorClockTenthsMhz;
  UINT32 RatioThousandths;  // Of the processor clock to its reference clock.
  UINT32 MemoryClockMhz;
  UINT32 MemorySizeMb;
};
static_assert(sizeof(CLOCK_INFORMATION_PROTOCOL) == 20 && offsetof(CLOCK_INFORMATION_PROTOCOL, RatioThousandths) == 8 &&
              offsetof(CLOCK_INFORMATION_PROTOCOL, MemorySizeMb) == 16);

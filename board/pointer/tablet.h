// The USB driver of the board's tablet, for which the stock firmware has none.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

inline constexpr UINT16 kTabletVendor = 0x0627;
inline constexpr UINT16 kTabletProduct = 0x0001;
inline constexpr INT32 kTabletRange = 0x8000;  // Both axes, across the whole screen.

struct TabletReport {
  static constexpr UINT8 kLeftButton = 0x01;
  static constexpr UINT8 kRightButton = 0x02;

  UINT8 buttons = 0;
  UINT16 x = kTabletRange / 2;
  UINT16 y = kTabletRange / 2;
  INT8 wheel = 0;  // Notches; up is positive.
};

// Both are called at TPL_NOTIFY or below.
struct TabletListener {
  void (*on_report)(const TabletReport& report);
  void (*on_unplugged)();
};

// From now on, tablets that the firmware connects report to `listener`.
EFI_STATUS InstallTabletDriver(EFI_HANDLE image, TabletListener listener);

}  // namespace board

// Where the simulated devices sit.
#pragma once

#include "platform/device_path.h"

namespace sim {

// A function on the root PCI bus.
inline DevicePath PciPath(UINT8 device, UINT8 function) {
  constexpr UINT16 kPciRootBridge = 0x0A03;
  return DevicePath()
      .AppendNode(ACPI_HID_DEVICE_PATH{{}, PnpId(kPciRootBridge), 0})
      .AppendNode(PCI_DEVICE_PATH{{}, function, device});
}

}  // namespace sim

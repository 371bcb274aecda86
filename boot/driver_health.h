// The health that drivers report of their devices: for the setup's pages, and to repair a boot device.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/records.h"
#include "platform/uefi/driver_health.h"

struct HEALTH_CONTROLLER_NODE {
  EFI_HANDLE controller;
  EFI_HANDLE child;  // Null for the controller itself.
  EFI_DRIVER_HEALTH_STATUS status;
};

// The controllers of the driver that BuildHealthControllerList was last given.
inline std::vector<HEALTH_CONTROLLER_NODE> gHealthControllerList;

// Drivers are counted in the order of the handles that have the driver-health protocol. Names end with the status.
std::optional<std::u16string> GetDriverHealthName(size_t driver);
EFI_STATUS BuildHealthControllerList(size_t driver);

// Also brings the node's status up to date.
std::optional<std::u16string> GetControllerHealthName(HEALTH_CONTROLLER_NODE& node);

// Does what the status of a listed controller calls for. `control` is its item, which may come to lead to a form.
void ProcessControllerHealth(CONTROL_INFO& control, size_t node);

// Has the driver of the device on a path repair it. Success means that another attempt to boot from it is worthwhile.
EFI_STATUS RepairBootDevice(Bytes path);

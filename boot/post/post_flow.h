// The power-on flow: from the boot manager's call, through the timeout and setup, to an operating system.
#pragma once

#include "platform/uefi/base.h"

// Set while the flow, as opposed to a driver's SendForm, runs the graphical setup.
inline bool gSetupFromPost = false;

// Returns only when it gives up a fast boot, after which the boot manager calls again, and from a nested call, which
// does nothing but run setup.
EFI_STATUS EFIAPI RunPostFlow();

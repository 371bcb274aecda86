// More than one power-on in a test.
#pragma once

#include <functional>

namespace sim {

// Runs `power_on`, which constructs its own Firmware, in a child process, and then cuts the power. The non-volatile
// variables that it leaves are what the next Firmware finds, and its failures are the test's. The caller must not have
// constructed a Firmware yet.
void PowerCycle(const std::function<void()>& power_on);

}  // namespace sim

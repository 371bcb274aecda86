// The toolkit's time, read from the processor's time-stamp counter.
#pragma once

#include <cstdint>

// Measured once, which takes a millisecond.
uint64_t GetTscTicksPerSecond();
uint64_t TscToMilliseconds(uint64_t counter);
uint64_t NowInMilliseconds();

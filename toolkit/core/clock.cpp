#include "toolkit/core/clock.h"

#include <algorithm>
#include <bit>

#include "platform/hardware.h"
#include "platform/services.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr UINTN kMicrosecondsPerMillisecond = 1000;
constexpr int kMaxRemainderBits = 34;

uint64_t MeasureTicksPerSecond() {
  const uint64_t start = hardware::ReadTimeStampCounter();
  gBS->Stall(kMicrosecondsPerMillisecond);
  return std::max<uint64_t>(hardware::ReadTimeStampCounter() - start, 1) * kMillisecondsPerSecond;
}

}  // namespace

uint64_t GetTscTicksPerSecond() {
  static const uint64_t ticks = MeasureTicksPerSecond();
  return ticks;
}

uint64_t TscToMilliseconds(uint64_t counter) {
  const uint64_t frequency = GetTscTicksPerSecond();
  const uint64_t remainder = counter % frequency;
  const int shift = std::max(0, static_cast<int>(std::bit_width(remainder)) - kMaxRemainderBits);
  return counter / frequency * kMillisecondsPerSecond +
         (remainder >> shift) * kMillisecondsPerSecond / (frequency >> shift);
}

uint64_t NowInMilliseconds() { return TscToMilliseconds(hardware::ReadTimeStampCounter()); }

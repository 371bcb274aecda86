#include "boot/post/timeout.h"

#include "engine/events.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/variables/cache.h"
#include "platform/hardware.h"
#include "platform/protocols/post_milestones.h"

namespace {

constexpr UINT16 kDefaultSeconds = 10;
constexpr UINT16 kLongestExactSeconds = 6552;
constexpr UINT64 kTicksPerTenth = 100 * kTimerTicksPerMillisecond;

UINT16 ToTenths(UINT16 seconds) {
  if (seconds == PostTimeout::kForever) return PostTimeout::kForever;
  return seconds <= kLongestExactSeconds ? seconds * 10 : PostTimeout::kForever - 1;
}

}  // namespace

PostTimeout ReadPostTimeout() {
  const auto seconds = ReadAt<UINT16>(ReadVariableByIndex(var::kTimeout));
  if (!seconds) WriteVariableByIndex(var::kTimeout, BytesOf(kDefaultSeconds));
  const UINT16 tenths = ToTenths(seconds.value_or(kDefaultSeconds));
  return {.tenths = tenths, .over = tenths == 0};
}

void WaitForTimeout(PostTimeout timeout) {
  volatile bool over = timeout.over;
  Event timer;
  if (!over && timeout.tenths != PostTimeout::kForever) {
    const EFI_STATUS status = CreateTimerEvent(timer, TimerSetFlagNotify, const_cast<bool*>(&over), TimerRelative,
                                               timeout.tenths * kTicksPerTenth);
    // Without a timer an unattended machine would never boot.
    if (EFI_ERROR(status)) over = true;
  }

  SignalProtocolGuid(kTimeoutBeginsGuid);
  while (!over && !gEnterSetup && gBootFlow == BootFlow::Normal) {
    PollHotKeysHook();
    TimeoutTickHook();
    hardware::Idle();
  }
  SignalProtocolGuid(kTimeoutEndedGuid);
}

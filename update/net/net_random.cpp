#include "update/net/net_random.h"

#include "platform/services.h"

UINT32 NetRandom() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  const UINT32 hour = static_cast<UINT8>(~now.Hour);
  const UINT32 mixed = (hour << 24) + (UINT32{now.Day} << 16) + (UINT32{now.Minute} << 8) + now.Second;
  return mixed ^ (UINT32{now.Year} << 7) ^ now.Nanosecond;
}

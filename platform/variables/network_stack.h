// "NetworkStackVar": whether the firmware's network stack is to run. It runs only when this says so and "Setup" lets
// network devices start their UEFI drivers; until then the board leaves its network devices unconnected.
#pragma once

#include "platform/uefi/base.h"

inline constexpr CHAR16 kNetworkStackName[] = u"NetworkStackVar";
inline constexpr EFI_GUID kNetworkStackGuid = Guid("D1405D16-7AFC-4695-BB12-41459D3695A2");

struct NETWORK_STACK_VARIABLE {
  UINT8 enabled;  // kNetworkStackEnabled when on.
  UINT8 unused[7];
};
static_assert(sizeof(NETWORK_STACK_VARIABLE) == 8);

inline constexpr UINT8 kNetworkStackEnabled = 1;

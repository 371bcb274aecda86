// "NetworkStackVar": whether the firmware's network stack is to run. It runs only when this says so and "Setup" lets
// network devices start their UEFI drivers; until then the board leaves its network devices unconnected. And
// "FTMActiveFlag": which update server profile the board was made for.
#pragma once

#include <cstddef>

#include "platform/bytes.h"
#include "platform/uefi/base.h"
#include "platform/variables/setup.h"

inline constexpr CHAR16 kNetworkStackName[] = u"NetworkStackVar";
inline constexpr EFI_GUID kNetworkStackGuid = Guid("D1405D16-7AFC-4695-BB12-41459D3695A2");

struct NETWORK_STACK_VARIABLE {
  UINT8 enabled;  // kNetworkStackOn when on.
  UINT8 unused[7];
};
static_assert(sizeof(NETWORK_STACK_VARIABLE) == 8);

inline constexpr size_t kNetworkStackSize = sizeof(NETWORK_STACK_VARIABLE);
inline constexpr UINT8 kNetworkStackOn = 1;

// Whether the stack runs, from the stored "NetworkStackVar" and "Setup": its switch is on and network devices start
// their UEFI drivers first. A variable too short to hold its member counts as off.
inline bool NetworkStackOn(Bytes stack, Bytes setup) {
  const auto enabled = ReadAt<UINT8>(stack, offsetof(NETWORK_STACK_VARIABLE, enabled));
  const auto roms = ReadAt<OptionRomPolicy>(setup, offsetof(SETUP_VARIABLE, network_roms));
  return enabled == kNetworkStackOn && roms == OptionRomPolicy::UefiFirst;
}

// "FTMActiveFlag", one byte: 1 (or no variable) is the first server profile, anything else the second.
inline constexpr CHAR16 kServerProfileName[] = u"FTMActiveFlag";
inline constexpr EFI_GUID kServerProfileGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");
inline constexpr UINT8 kFirstServerProfile = 1;

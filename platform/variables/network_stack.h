// The variables that the Internet update reads: whether the firmware's network stack is on, and which update server
// profile the board was made for.
#pragma once

#include "platform/uefi/base.h"

// "NetworkStackVar": the network stack's switch in its first byte; 1 is on.
inline constexpr CHAR16 kNetworkStackName[] = u"NetworkStackVar";
inline constexpr EFI_GUID kNetworkStackGuid = Guid("D1405D16-7AFC-4695-BB12-41459D3695A2");
inline constexpr size_t kNetworkStackSize = 8;
inline constexpr UINT8 kNetworkStackOn = 1;

// "FTMActiveFlag", one byte: 1 (or no variable) is the first server profile, anything else the second.
inline constexpr CHAR16 kServerProfileName[] = u"FTMActiveFlag";
inline constexpr EFI_GUID kServerProfileGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");
inline constexpr UINT8 kFirstServerProfile = 1;

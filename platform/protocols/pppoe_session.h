// The PPPoE session that the Internet update has brought up, published for the firmware's network stack.
//
// The update's PPPoE client installs this record on its image handle once the session is up and clears `Active`
// when it stops. A driver below the managed network reads it to carry IPv4 inside the session's frames.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

#pragma pack(push, 1)

struct VELK_PPPOE_DATA {
  static constexpr EFI_GUID kGuid = Guid("A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4");

  UINT8 Active;
  UINT8 ClientAddress[6];
  UINT8 ServerAddress[6];
  UINT8 Reserved;
  UINT16 EtherType;    // 0x8864, least significant byte first.
  UINT8 VersionType;   // 0x11
  UINT8 Code;          // 0
  UINT8 SessionId[2];  // As the session's frames carry it, most significant byte first.
  UINT16 PppProtocol;  // 0x0021, least significant byte first.
};
static_assert(sizeof(VELK_PPPOE_DATA) == 22 && offsetof(VELK_PPPOE_DATA, EtherType) == 14);
static_assert(offsetof(VELK_PPPOE_DATA, SessionId) == 18 && offsetof(VELK_PPPOE_DATA, PppProtocol) == 20);

#pragma pack(pop)

inline constexpr UINT16 kPppoeSessionEtherType = 0x8864;
inline constexpr UINT16 kPppoeDiscoveryEtherType = 0x8863;
inline constexpr UINT16 kPppIpv4Protocol = 0x0021;
inline constexpr UINT16 kPppoeMtu = 1492;

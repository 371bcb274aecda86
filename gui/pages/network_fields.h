// What the user types on the Internet update's connection page, which the menu tree shows and edits.
#pragma once

#include <array>
#include <string>

#include "platform/uefi/base.h"

inline std::u16string gPppoeAccount;
inline std::u16string gPppoePassword;
// Address, mask, gateway and name server, four octets each.
inline std::array<UINT16, 16> gFixedIpOctets{};

// Room for each of the two texts, their terminator included.
inline constexpr size_t kPppoeTextCapacity = 256;
// What the two edit boxes take: the PPPoE client sends at most this many characters of each.
inline constexpr size_t kPppoeFieldLength = 32;

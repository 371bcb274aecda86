// The Ethernet frames that carry IPv4 through the update's PPPoE session, and the ARP answers that stand in for the
// session's peer. Each function takes a whole frame, media header included, and writes its result into `out`.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/protocols/pppoe_session.h"

namespace board {

inline constexpr size_t kEthernetHeaderSize = 14;
inline constexpr size_t kMacSize = 6;
inline constexpr UINT16 kIpv4EtherType = 0x0800;
inline constexpr UINT16 kArpEtherType = 0x0806;
// The PPPoE header (version and type, code, session id, length) and the PPP protocol field.
inline constexpr size_t kSessionHeaderSize = 6 + 2;
inline constexpr size_t kSessionFrameLimit = kEthernetHeaderSize + kSessionHeaderSize + kPppoeMtu;
inline constexpr size_t kArpFrameSize = kEthernetHeaderSize + 28;

// The type field of a frame, or nothing for one too short to have it.
std::optional<UINT16> EtherTypeOf(Bytes frame);

// An IPv4 frame as a session frame from the client to the server. Nothing when the packet does not fit the MTU.
std::optional<size_t> WrapIpv4(const VELK_PPPOE_DATA& session, Bytes frame, MutableBytes out);

enum class SessionFrame {
  Other,    // Not the session's IPv4: the frame is passed on as it is.
  Ipv4,     // Unwrapped in place.
  Damaged,  // The session's IPv4 with lengths that do not fit the frame: to be dropped.
};

// Turns the server's session frame that carries IPv4 into an IPv4 frame to the client, in place; `size` is the
// received size and becomes the new one.
SessionFrame UnwrapIpv4(const VELK_PPPOE_DATA& session, MutableBytes frame, size_t& size);

enum class ArpRequest {
  Other,   // Not an ARP request for an IPv4 address.
  Answer,  // `out` holds the answer.
  Probe,   // A check that nobody else has the sender's address: no answer, lest the sender think it taken.
};

// Answers an IPv4 ARP request as if the server held every address.
ArpRequest AnswerArp(const VELK_PPPOE_DATA& session, Bytes frame, MutableBytes out);

}  // namespace board

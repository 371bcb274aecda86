// The wire forms of PPPoE and PPP, and the functions that take received frames apart.
//
// Every frame is handled whole, from its Ethernet header on; multi-byte fields are most significant byte first.
// The readers below are the only code that looks into received bytes, so each length that a peer sends is checked
// here against what arrived.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"

#pragma pack(push, 1)

struct PPPOE_FRAME_HEADER {
  UINT8 Destination[6];
  UINT8 Source[6];
  UINT8 EtherType[2];
  UINT8 VersionType;
  UINT8 Code;
  UINT8 SessionId[2];
  UINT8 Length[2];  // Of the payload after this header.
};
static_assert(sizeof(PPPOE_FRAME_HEADER) == 20 && offsetof(PPPOE_FRAME_HEADER, SessionId) == 16);

// A PPP control packet of LCP, PAP, CHAP or IPCP, after the two bytes of its protocol number.
struct PPP_CONTROL_HEADER {
  UINT8 Code;
  UINT8 Identifier;
  UINT8 Length[2];  // From the code to the end of the data.
};
static_assert(sizeof(PPP_CONTROL_HEADER) == 4);

#pragma pack(pop)

inline constexpr size_t kEthernetHeaderSize = 14;
inline constexpr size_t kFrameHeaderSize = sizeof(PPPOE_FRAME_HEADER);
inline constexpr size_t kPppProtocolSize = 2;
inline constexpr size_t kPppPacketOffset = kFrameHeaderSize + kPppProtocolSize;  // Where a control packet starts.
inline constexpr size_t kControlHeaderSize = sizeof(PPP_CONTROL_HEADER);
inline constexpr size_t kMacSize = 6;

inline constexpr UINT8 kPppoeVersionType = 0x11;

// Discovery codes.
inline constexpr UINT8 kCodeSession = 0x00;
inline constexpr UINT8 kCodePado = 0x07;
inline constexpr UINT8 kCodePadi = 0x09;
inline constexpr UINT8 kCodePadr = 0x19;
inline constexpr UINT8 kCodePads = 0x65;
inline constexpr UINT8 kCodePadt = 0xA7;

// Discovery tags.
inline constexpr UINT16 kTagEndOfList = 0x0000;
inline constexpr UINT16 kTagServiceName = 0x0101;
inline constexpr UINT16 kTagAcName = 0x0102;
inline constexpr UINT16 kTagHostUniq = 0x0103;
inline constexpr UINT16 kTagAcCookie = 0x0104;
inline constexpr UINT16 kTagServiceNameError = 0x0201;
inline constexpr UINT16 kTagAcSystemError = 0x0202;
inline constexpr UINT16 kTagGenericError = 0x0203;

inline constexpr size_t kTagHeaderSize = 4;
inline constexpr size_t kMaxDiscoveryPayload = 1484;

// Codes of LCP and, up to Terminate-Ack and Code-Reject, of IPCP.
enum PPP_CODE : UINT8 {
  kConfigureRequest = 1,
  kConfigureAck = 2,
  kConfigureNak = 3,
  kConfigureReject = 4,
  kTerminateRequest = 5,
  kTerminateAck = 6,
  kCodeReject = 7,
  kProtocolReject = 8,
  kEchoRequest = 9,
  kEchoReply = 10,
  kDiscardRequest = 11,
};

constexpr UINT16 BigEndian16(const UINT8 (&bytes)[2]) { return static_cast<UINT16>(bytes[0] << 8 | bytes[1]); }
constexpr void PutBigEndian16(UINT8* to, UINT16 value) {
  to[0] = static_cast<UINT8>(value >> 8);
  to[1] = static_cast<UINT8>(value);
}
constexpr void PutBigEndian32(UINT8* to, UINT32 value) {
  PutBigEndian16(to, static_cast<UINT16>(value >> 16));
  PutBigEndian16(to + 2, static_cast<UINT16>(value));
}
constexpr UINT32 BigEndian32(Bytes bytes) {
  return static_cast<UINT32>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// What the PPPoE header of a frame says, once it has been found sound.
struct PppoeFrame {
  PPPOE_FRAME_HEADER header;
  UINT16 ether_type;
  UINT16 session_id;  // As a number; the header keeps the wire bytes.
  Bytes payload;      // LENGTH bytes.
};

enum class FrameFault { None, TooShort, WrongType, WrongLength };

struct FrameReading {
  FrameFault fault;
  PppoeFrame frame;
  UINT16 length;  // The header's LENGTH, also when it does not fit.
};

// The header and payload of a whole frame: at least the 20 header bytes, version and type 0x11, and LENGTH payload
// bytes present (more may follow, as Ethernet padding).
FrameReading ReadPppoeFrame(Bytes frame);

struct Tag {
  UINT16 type;
  Bytes value;
};

// The tags of a discovery payload. They must fill it exactly, each with its whole header and value; an End-Of-List
// tag of length 0 ends the list early. Nothing when they do not.
std::optional<std::vector<Tag>> ReadTags(Bytes payload);

// A control packet in a session payload: its protocol number, header and data. The packet's own length must be at
// least its header and lie within the payload; what follows it is padding.
struct ControlPacket {
  UINT16 protocol;
  UINT8 code;
  UINT8 identifier;
  UINT16 length;
  Bytes whole;  // From the code, `length` bytes.
  Bytes data;   // After the header.
};
std::optional<ControlPacket> ReadControlPacket(Bytes payload);

// The protocol number of a session payload, or nothing when it has fewer than two bytes. A first byte of 0x21 is
// compressed IPv4 and reads as 0x0021.
std::optional<UINT16> ReadPppProtocol(Bytes payload);

struct Option {
  UINT8 type;
  Bytes whole;  // Type, length and value.
  Bytes value;
};
// The options of a Configure packet, in order. A length below 2, or one that runs past the data, ends the list.
std::vector<Option> ReadOptions(Bytes data);

#include "board/pppoe_link/session_frames.h"

#include <algorithm>

namespace board {
namespace {

constexpr UINT8 kVersionAndType = 0x11;
constexpr UINT8 kSessionCode = 0;
constexpr size_t kIpv4HeaderSize = 20;
constexpr UINT16 kArpEthernet = 1;
constexpr UINT16 kArpRequest = 1;
constexpr UINT16 kArpReply = 2;

// Offsets in a frame.
constexpr size_t kDestination = 0;
constexpr size_t kSource = 6;
constexpr size_t kType = 12;
constexpr size_t kPayload = kEthernetHeaderSize;

UINT16 BigU16At(Bytes bytes, size_t offset) { return static_cast<UINT16>(bytes[offset] << 8 | bytes[offset + 1]); }

void PutBigU16(MutableBytes bytes, size_t offset, UINT16 value) {
  bytes[offset] = static_cast<UINT8>(value >> 8);
  bytes[offset + 1] = static_cast<UINT8>(value);
}

void PutMac(MutableBytes bytes, size_t offset, Bytes mac) { CopyBytes(bytes.subspan(offset, kMacSize), mac); }

Bytes MacAt(Bytes frame, size_t offset) { return frame.subspan(offset, kMacSize); }

// The packet's own length, which leaves out the padding that a short frame may carry.
size_t Ipv4Length(Bytes packet) {
  if (packet.size() < kIpv4HeaderSize || packet[0] >> 4 != 4) return packet.size();
  const size_t total = BigU16At(packet, 2);
  return total >= kIpv4HeaderSize && total <= packet.size() ? total : packet.size();
}

}  // namespace

std::optional<UINT16> EtherTypeOf(Bytes frame) {
  if (frame.size() < kEthernetHeaderSize) return std::nullopt;
  return BigU16At(frame, kType);
}

std::optional<size_t> WrapIpv4(const VELK_PPPOE_DATA& session, Bytes frame, MutableBytes out) {
  if (EtherTypeOf(frame) != kIpv4EtherType) return std::nullopt;
  const Bytes packet = frame.subspan(kPayload, Ipv4Length(frame.subspan(kPayload)));
  const size_t size = kPayload + kSessionHeaderSize + packet.size();
  if (packet.size() > kPppoeMtu || out.size() < size) return std::nullopt;
  PutMac(out, kDestination, session.ServerAddress);
  PutMac(out, kSource, session.ClientAddress);
  PutBigU16(out, kType, kPppoeSessionEtherType);
  out[kPayload] = kVersionAndType;
  out[kPayload + 1] = kSessionCode;
  CopyBytes(out.subspan(kPayload + 2, 2), session.SessionId);
  PutBigU16(out, kPayload + 4, static_cast<UINT16>(packet.size() + 2));
  PutBigU16(out, kPayload + 6, kPppIpv4Protocol);
  CopyBytes(out.subspan(kPayload + kSessionHeaderSize), packet);
  return size;
}

SessionFrame UnwrapIpv4(const VELK_PPPOE_DATA& session, MutableBytes frame, size_t& size) {
  const Bytes received = Bytes(frame).first(std::min(size, frame.size()));
  if (received.size() < kPayload + kSessionHeaderSize || EtherTypeOf(received) != kPppoeSessionEtherType ||
      !SameBytes(MacAt(received, kSource), session.ServerAddress) || received[kPayload] != kVersionAndType ||
      received[kPayload + 1] != kSessionCode || !SameBytes(received.subspan(kPayload + 2, 2), session.SessionId) ||
      BigU16At(received, kPayload + 6) != kPppIpv4Protocol) {
    return SessionFrame::Other;
  }
  const size_t length = BigU16At(received, kPayload + 4);  // Counts the PPP protocol field, not the PPPoE header.
  if (length < 2 || 6 + length > received.size() - kPayload) return SessionFrame::Damaged;
  const size_t packet_size = length - 2;
  CopyBytes(frame.subspan(kPayload, packet_size), received.subspan(kPayload + kSessionHeaderSize, packet_size));
  PutBigU16(frame, kType, kIpv4EtherType);
  size = kPayload + packet_size;
  return SessionFrame::Ipv4;
}

ArpRequest AnswerArp(const VELK_PPPOE_DATA& session, Bytes frame, MutableBytes out) {
  if (frame.size() < kArpFrameSize || EtherTypeOf(frame) != kArpEtherType) return ArpRequest::Other;
  ByteReader in(frame.subspan(kPayload));
  const UINT16 hardware = in.BigU16(), protocol = in.BigU16();
  const UINT8 hardware_size = in.U8(), protocol_size = in.U8();
  const UINT16 operation = in.BigU16();
  const Bytes sender_mac = in.Take(kMacSize), sender_ip = in.Take(4);
  in.Skip(kMacSize);
  const Bytes target_ip = in.Take(4);
  if (!in.Ok() || hardware != kArpEthernet || protocol != kIpv4EtherType || hardware_size != kMacSize ||
      protocol_size != 4 || operation != kArpRequest || out.size() < kArpFrameSize) {
    return ArpRequest::Other;
  }
  constexpr UINT8 kNoAddress[4] = {};
  if (SameBytes(sender_ip, kNoAddress) || SameBytes(sender_ip, target_ip)) return ArpRequest::Probe;

  PutMac(out, kDestination, sender_mac);
  PutMac(out, kSource, session.ServerAddress);
  PutBigU16(out, kType, kArpEtherType);
  PutBigU16(out, kPayload, kArpEthernet);
  PutBigU16(out, kPayload + 2, kIpv4EtherType);
  out[kPayload + 4] = kMacSize;
  out[kPayload + 5] = 4;
  PutBigU16(out, kPayload + 6, kArpReply);
  PutMac(out, kPayload + 8, session.ServerAddress);
  CopyBytes(out.subspan(kPayload + 14, 4), target_ip);
  PutMac(out, kPayload + 18, sender_mac);
  CopyBytes(out.subspan(kPayload + 24, 4), sender_ip);
  return ArpRequest::Answer;
}

}  // namespace board

#include "update/net/pppoe/frames.h"

namespace {

constexpr UINT8 kCompressedIp = 0x21;
constexpr size_t kOptionHeaderSize = 2;

}  // namespace

FrameReading ReadPppoeFrame(Bytes frame) {
  FrameReading reading{};
  const auto header = ReadAt<PPPOE_FRAME_HEADER>(frame);
  if (!header) {
    reading.fault = FrameFault::TooShort;
    return reading;
  }
  reading.frame.header = *header;
  reading.length = BigEndian16(header->Length);
  if (header->VersionType != kPppoeVersionType) {
    reading.fault = FrameFault::WrongType;
    return reading;
  }
  if (!Fits(kFrameHeaderSize, reading.length, frame.size())) {
    reading.fault = FrameFault::WrongLength;
    return reading;
  }
  reading.frame.ether_type = BigEndian16(header->EtherType);
  reading.frame.session_id = BigEndian16(header->SessionId);
  reading.frame.payload = frame.subspan(kFrameHeaderSize, reading.length);
  return reading;
}

std::optional<std::vector<Tag>> ReadTags(Bytes payload) {
  std::vector<Tag> tags;
  ByteReader in(payload);
  while (!in.AtEnd()) {
    const UINT16 type = in.BigU16();
    const UINT16 length = in.BigU16();
    const Bytes value = in.Take(length);
    if (!in.Ok()) return std::nullopt;
    if (type == kTagEndOfList) {
      if (length != 0) return std::nullopt;
      break;
    }
    tags.push_back({type, value});
  }
  return tags;
}

std::optional<UINT16> ReadPppProtocol(Bytes payload) {
  if (!payload.empty() && payload[0] == kCompressedIp) return UINT16{0x0021};
  ByteReader in(payload);
  const UINT16 protocol = in.BigU16();
  if (!in.Ok()) return std::nullopt;
  return protocol;
}

std::optional<ControlPacket> ReadControlPacket(Bytes payload) {
  ByteReader in(payload);
  ControlPacket packet{};
  packet.protocol = in.BigU16();
  const Bytes rest = in.Rest();
  ByteReader body(rest);
  packet.code = body.U8();
  packet.identifier = body.U8();
  packet.length = body.BigU16();
  if (!in.Ok() || !body.Ok() || packet.length < kControlHeaderSize || packet.length > rest.size()) return std::nullopt;
  packet.whole = rest.first(packet.length);
  packet.data = packet.whole.subspan(kControlHeaderSize);
  return packet;
}

std::vector<Option> ReadOptions(Bytes data) {
  std::vector<Option> options;
  size_t offset = 0;
  while (Fits(offset, kOptionHeaderSize, data.size())) {
    const UINT8 length = data[offset + 1];
    if (length < kOptionHeaderSize || !Fits(offset, length, data.size())) break;
    const Bytes whole = data.subspan(offset, length);
    options.push_back({whole[0], whole, whole.subspan(kOptionHeaderSize)});
    offset += length;
  }
  return options;
}

#include "tests/net/pppoe_peer.h"

#include <algorithm>

#include "update/net/pppoe/client.h"

namespace peer {
namespace {

constexpr UINT16 kDiscovery = 0x8863;
constexpr UINT16 kSession = 0x8864;
constexpr UINT8 kPadi = 0x09, kPado = 0x07, kPadr = 0x19, kPads = 0x65, kPadt = 0xA7;
constexpr UINT16 kServiceNameTag = 0x0101, kAcNameTag = 0x0102, kHostUniqTag = 0x0103, kCookieTag = 0x0104;
constexpr UINT16 kLcp = 0xC021, kPap = 0xC023, kChap = 0xC223, kIpcp = 0x8021;
constexpr UINT32 kMagic = 0x11223344;
constexpr auto kWireDelay = 1ms;
constexpr sim::MacAddress kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

UINT16 Big16(Bytes bytes, size_t offset) { return static_cast<UINT16>(bytes[offset] << 8 | bytes[offset + 1]); }

ByteWriter& PutBig16(ByteWriter& out, UINT16 value) { return out.U16(__builtin_bswap16(value)); }

Buffer Tag(UINT16 type, Bytes value) {
  ByteWriter out;
  PutBig16(out, type);
  PutBig16(out, static_cast<UINT16>(value.size()));
  return out.Append(value).Finish();
}

Bytes Text(const std::string& text) { return {reinterpret_cast<const UINT8*>(text.data()), text.size()}; }

std::optional<Bytes> FindTag(Bytes tags, UINT16 type) {
  for (size_t offset = 0; offset + 4 <= tags.size();) {
    const UINT16 length = Big16(tags, offset + 2);
    if (offset + 4 + length > tags.size()) break;
    if (Big16(tags, offset) == type) return tags.subspan(offset + 4, length);
    offset += 4 + length;
  }
  return std::nullopt;
}

Buffer Control(UINT8 code, UINT8 identifier, Bytes data) {
  ByteWriter out;
  out.U8(code).U8(identifier);
  PutBig16(out, static_cast<UINT16>(4 + data.size()));
  return out.Append(data).Finish();
}

struct Opt {
  UINT8 type;
  Bytes whole;
  Bytes value;
};

std::vector<Opt> OptionsIn(Bytes data) {
  std::vector<Opt> options;
  for (size_t offset = 0; offset + 2 <= data.size();) {
    const UINT8 length = data[offset + 1];
    if (length < 2 || offset + length > data.size()) break;
    options.push_back({data[offset], data.subspan(offset, length), data.subspan(offset + 2, length - 2)});
    offset += length;
  }
  return options;
}

Buffer AddressOption(UINT8 type, const EFI_IPv4_ADDRESS& address) {
  return ByteWriter().U8(type).U8(6).Write(address).Finish();
}

}  // namespace

Concentrator::Concentrator(sim::Firmware& firmware, sim::ManagedNetwork& nic, Options options)
    : firmware_(firmware), nic_(nic), options_(std::move(options)) {
  nic_.OnTransmit([this](Bytes frame) { OnFrame(frame); });
}

std::vector<Packet> Concentrator::From(UINT16 protocol, std::optional<UINT8> code) const {
  std::vector<Packet> found;
  for (const Packet& packet : received_) {
    if (packet.protocol == protocol && (!code || packet.Code() == *code)) found.push_back(packet);
  }
  return found;
}

size_t Concentrator::DiscoveryFrames(UINT8 code) const { return std::ranges::count(discovery_codes_, code); }

void Concentrator::Send(Bytes frame) {
  firmware_.After(kWireDelay, [this, frame = ToBuffer(frame)] { nic_.Deliver(frame); });
}

void Concentrator::SendPpp(UINT16 protocol, Bytes packet) { Send(SessionFrame(protocol, packet)); }

Buffer Concentrator::SessionFrame(UINT16 protocol, Bytes packet) const {
  const sim::MacAddress client = nic_.Mac();
  ByteWriter out;
  out.Append(client).Append(options_.mac);
  PutBig16(out, kSession).U8(0x11).U8(0);
  PutBig16(out, options_.session_id);
  PutBig16(out, static_cast<UINT16>(packet.size() + 2));
  PutBig16(out, protocol);
  return out.Append(packet).Finish();
}

Buffer Concentrator::DiscoveryFrame(UINT8 code, UINT16 session_id, Bytes tags, bool broadcast) const {
  ByteWriter out;
  out.Append(broadcast ? kBroadcast : nic_.Mac()).Append(options_.mac);
  PutBig16(out, kDiscovery).U8(0x11).U8(code);
  PutBig16(out, session_id);
  PutBig16(out, static_cast<UINT16>(tags.size()));
  return out.Append(tags).Finish();
}

void Concentrator::OnFrame(Bytes frame) {
  if (options_.lose && options_.lose(frame)) return;
  if (frame.size() < 20) return;
  const UINT16 type = Big16(frame, 12);
  const Bytes payload = frame.subspan(20, std::min<size_t>(Big16(frame, 18), frame.size() - 20));
  if (type == kDiscovery) return OnDiscovery(frame);
  if (type != kSession || payload.size() < 6 || Big16(frame, 16) != options_.session_id) return;
  OnSession(Big16(payload, 0), payload.subspan(2));
}

void Concentrator::OnDiscovery(Bytes frame) {
  const UINT8 code = frame[15];
  discovery_codes_.push_back(code);
  const Bytes tags = frame.subspan(20, std::min<size_t>(Big16(frame, 18), frame.size() - 20));
  const Bytes host_uniq = FindTag(tags, kHostUniqTag).value_or(Bytes{});
  if (code == kPadi && options_.answer_padi) {
    ByteWriter out;
    out.Append(Tag(kServiceNameTag, Text(options_.service_name)));
    if (options_.ac_name) out.Append(Tag(kAcNameTag, Text(*options_.ac_name)));
    out.Append(Tag(kHostUniqTag, host_uniq));
    if (!options_.cookie.empty()) out.Append(Tag(kCookieTag, options_.cookie));
    if (options_.pado_error_tag) out.Append(Tag(*options_.pado_error_tag, {}));
    Send(DiscoveryFrame(kPado, 0, out.Finish(), options_.pado_to_broadcast));
  }
  if (code == kPadr && options_.answer_padr) {
    ByteWriter out;
    out.Append(Tag(kServiceNameTag, Text(options_.service_name))).Append(Tag(kHostUniqTag, host_uniq));
    if (options_.pads_error_tag) out.Append(Tag(*options_.pads_error_tag, {}));
    Send(DiscoveryFrame(kPads, options_.pads_error_tag ? 0 : options_.session_id, out.Finish()));
    if (options_.pads_error_tag) return;
    Reach(Stage::Lcp);
    SendLcpRequest();
  }
}

void Concentrator::OnSession(UINT16 protocol, Bytes ppp) {
  if (ppp.size() < 4) return;
  const Packet packet{protocol, ToBuffer(ppp.first(std::min<size_t>(Big16(ppp, 2), ppp.size())))};
  received_.push_back(packet);
  if (options_.silent_from && stage_ >= *options_.silent_from) return;
  if (protocol == kLcp) OnLcp(packet);
  if (protocol == kPap) OnPap(packet);
  if (protocol == kChap) OnChap(packet);
  if (protocol == kIpcp) OnIpcp(packet);
}

void Concentrator::Reach(Stage stage) {
  stage_ = stage;
  // Either ends the session: the concentrator answers nothing more.
  if (options_.terminate_at == stage) {
    SendPpp(kLcp, Control(kTerminateRequest, ++identifier_, {}));
    options_.silent_from = stage;
  }
  if (options_.padt_at == stage) {
    Send(DiscoveryFrame(kPadt, options_.session_id, {}));
    options_.silent_from = stage;
  }
}

void Concentrator::SendLcpRequest() {
  if (options_.silent_from && stage_ >= *options_.silent_from) return;
  ByteWriter options;
  options.U8(1).U8(4);
  PutBig16(options, kPppoeMtu);
  if (options_.auth == Auth::Pap) options.U8(3).U8(4).U8(0xC0).U8(0x23);
  if (options_.auth == Auth::Chap) options.U8(3).U8(5).U8(0xC2).U8(0x23).U8(0x05);
  options.U8(5).U8(6).U32(__builtin_bswap32(kMagic));
  SendPpp(kLcp, Control(kConfigureRequest, ++identifier_, options.Finish()));
}

void Concentrator::OnLcp(const Packet& packet) {
  switch (packet.Code()) {
    case kConfigureRequest: {
      Buffer naks, rejects;
      for (const Opt& option : OptionsIn(packet.Data())) {
        if (option.type != 1) continue;
        if (options_.reject_mru) rejects = ToBuffer(option.whole);
        if (!options_.reject_mru && mru_naks_sent_ < options_.mru_naks && Big16(option.value, 0) != kSuggestedMru) {
          ByteWriter nak;
          nak.U8(1).U8(4);
          PutBig16(nak, kSuggestedMru);
          naks = nak.Finish();
        }
      }
      if (!rejects.empty()) return SendPpp(kLcp, Control(kConfigureReject, packet.Identifier(), rejects));
      if (!naks.empty()) {
        ++mru_naks_sent_;
        return SendPpp(kLcp, Control(kConfigureNak, packet.Identifier(), naks));
      }
      SendPpp(kLcp, Control(kConfigureAck, packet.Identifier(), packet.Data()));
      lcp_acked_client_ = true;
      return CheckLcpOpen();
    }
    case kConfigureAck: lcp_acked_by_client_ = true; return CheckLcpOpen();
    case kTerminateRequest: return SendPpp(kLcp, Control(kTerminateAck, packet.Identifier(), {}));
    case kEchoRequest: {
      Buffer data = ToBuffer(packet.Data());
      if (data.size() >= 4) CopyBytes(data, BytesOf(kMagic));
      return SendPpp(kLcp, Control(kEchoReply, packet.Identifier(), data));
    }
    default: return;
  }
}

void Concentrator::CheckLcpOpen() {
  if (stage_ != Stage::Lcp || !lcp_acked_client_ || !lcp_acked_by_client_) return;
  Reach(Stage::Auth);
  if (options_.silent_from && stage_ >= *options_.silent_from) return;
  if (options_.auth == Auth::Chap) {
    challenge_.assign(16, 0);
    for (size_t i = 0; i < challenge_.size(); ++i) challenge_[i] = static_cast<UINT8>(0x30 + 7 * i);
    const Buffer data = ByteWriter().U8(16).Append(challenge_).Append(Text("concentrator")).Finish();
    SendPpp(kChap, Control(1, ++identifier_, data));
  }
  if (options_.auth == Auth::None) {
    Reach(Stage::Ipcp);
    SendIpcpRequest();
  }
}

void Concentrator::OnPap(const Packet& packet) {
  if (packet.Code() != 1) return;
  ByteReader in(packet.Data());
  const Bytes account = in.Take(in.U8());
  const Bytes password = in.Take(in.U8());
  const bool right =
      in.Ok() && SameBytes(account, Text(options_.account)) && SameBytes(password, Text(options_.password));
  SendPpp(kPap, Control(right ? 2 : 3, packet.Identifier(), Buffer{0}));
  if (!right) return;
  Reach(Stage::Ipcp);
  SendIpcpRequest();
}

void Concentrator::OnChap(const Packet& packet) {
  if (packet.Code() != 2 || packet.Data().size() < 17) return;
  const Buffer input = ByteWriter().U8(packet.Identifier()).Append(Text(options_.password)).Append(challenge_).Finish();
  UINT8 expected[16];
  MD5_Digest(input.data(), static_cast<UINT32>(input.size()), expected);
  const bool right = packet.Data()[0] == 16 && SameBytes(packet.Data().subspan(1, 16), expected) &&
                     SameBytes(packet.Data().subspan(17), Text(options_.account));
  SendPpp(kChap, Control(right ? 3 : 4, packet.Identifier(), {}));
  if (!right) return;
  Reach(Stage::Ipcp);
  SendIpcpRequest();
}

void Concentrator::SendIpcpRequest() {
  if (options_.silent_from && stage_ >= *options_.silent_from) return;
  SendPpp(kIpcp, Control(kConfigureRequest, ++identifier_, AddressOption(3, options_.peer_address)));
}

void Concentrator::OnIpcp(const Packet& packet) {
  if (packet.Code() == kConfigureAck) {
    ipcp_acked_by_client_ = true;
    return CheckIpcpOpen();
  }
  if (packet.Code() != kConfigureRequest) return;
  ByteWriter rejects, naks;
  for (const Opt& option : OptionsIn(packet.Data())) {
    const bool dns = option.type == 0x81 || option.type == 0x83;
    if ((option.type == 3 && options_.reject_ip_address) || (dns && options_.reject_dns)) {
      rejects.Append(option.whole);
      continue;
    }
    const EFI_IPv4_ADDRESS& wanted = option.type == 3      ? options_.client_address
                                     : option.type == 0x81 ? options_.primary_dns
                                                           : options_.secondary_dns;
    if (!SameBytes(option.value, BytesOf(wanted))) naks.Append(AddressOption(option.type, wanted));
  }
  if (rejects.Size()) return SendPpp(kIpcp, Control(kConfigureReject, packet.Identifier(), rejects.Finish()));
  if (naks.Size()) return SendPpp(kIpcp, Control(kConfigureNak, packet.Identifier(), naks.Finish()));
  SendPpp(kIpcp, Control(kConfigureAck, packet.Identifier(), packet.Data()));
  ipcp_acked_client_ = true;
  CheckIpcpOpen();
}

void Concentrator::CheckIpcpOpen() {
  if (stage_ != Stage::Ipcp || !ipcp_acked_client_ || !ipcp_acked_by_client_) return;
  Reach(Stage::Up);
  if (options_.echo_when_up) SendPpp(kLcp, Control(kEchoRequest, ++identifier_, ByteWriter().U32(0).U32(7).Finish()));
}

}  // namespace peer
